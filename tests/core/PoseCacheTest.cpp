// World poses are kept per node until the node or an ancestor changes: every
// change that moves a node must show in its descendants' poses at the next read,
// however the caches were warmed before.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Cases.h"

using namespace hf;

namespace {

// The world matrix worked out from the local poses alone.
Matrix4 FromScratch(const Node* n) {
  Matrix4 m = n->LocalMatrix();
  // Each ancestor multiplies from the left, so D under C, B and A comes out as A * B * C * D.
  for (const Node* p = n->Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  return m;
}

// Compares a node's matrix, position, rotation and inverse transform with the matrix from
// FromScratch, each through its own call, so a stale answer from one is not hidden by a fresh
// answer from another. The same reads warm the caches for the test below.
void ExpectPose(const Node* n, const std::string& what) {
  SCOPED_TRACE(what + " " + n->Name());
  Matrix4 want = FromScratch(n);
  Matrix4 got = n->LocalToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got.m[c][r], want.m[c][r], 1e-4f) << "matrix " << c << "," << r;
  // Sending the origin through the matrix leaves only its translation, which is the node's world
  // position.
  Vector3 p = want.MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(n->Position().x, p.x, 1e-4f);
  EXPECT_NEAR(n->Position().y, p.y, 1e-4f);
  EXPECT_NEAR(n->Position().z, p.z, 1e-4f);
  // The rotation turns the local axes as the matrix does (the scale here is uniform per node).
  Vector3 x = want.MultiplyVector({1, 0, 0}).Normalized();
  Vector3 rx = n->Rotation() * Vector3{1, 0, 0};
  EXPECT_NEAR(Vector3::Distance(x, rx), 0, 1e-4f) << "rotation";
  // Out to the world and back must give the same point; the result carries the rounding of both
  // transforms, hence the wider tolerance.
  Vector3 back = n->InverseTransformPoint(n->TransformPoint({1, 2, 3}));
  EXPECT_NEAR(Vector3::Distance(back, {1, 2, 3}), 0, 1e-3f) << "inverse";
}

// One way of moving part of the chain. The function is given A, B and C but not the leaf D, so D's
// world pose can change only through an ancestor.
struct PoseChange : hftest::Case {
  std::function<void(Node* a, Node* b, Node* c)> change;
};

class PoseCacheTest : public ::testing::TestWithParam<PoseChange> {};

// Builds the chain A, B, C, D and a separate root, Other. At first C stands at (1, 4, 3), and D's
// offset of 1 along Z is doubled and turned 45 degrees by B, which puts D near (2.41, 4, 4.41).
TEST_P(PoseCacheTest, DescendantsFollowAChangeAfterTheirPosesWereRead) {
  Engine engine;
  Node* a = engine.CreateNode("A");
  Node* b = a->CreateChild("B");
  Node* c = b->CreateChild("C");
  Node* d = c->CreateChild("D");
  Node* other = engine.CreateNode("Other");
  a->SetLocalPosition({1, 2, 3});
  b->SetLocalRotation(Quaternion::Euler(0, 45, 0));
  b->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 1, 0});
  d->SetLocalPosition({0, 0, 1});
  other->SetLocalPosition({5, 0, 0});
  // Warm every cache, deepest first and then the rest.
  for (Node* n : {d, c, b, a, other}) ExpectPose(n, "before");
  // Taken after the warming reads, so a difference later can come only from the change or the
  // reads that follow it.
  uint64_t otherVersion = other->PoseVersion();
  uint64_t dVersion = d->PoseVersion();

  GetParam().change(a, b, c);
  // Read the leaf first: it must reach up through every stale ancestor.
  ExpectPose(d, "after");
  for (Node* n : {c, b, a, other}) ExpectPose(n, "after");
  EXPECT_NE(d->PoseVersion(), dVersion) << "the leaf's pose changed";
  EXPECT_EQ(other->PoseVersion(), otherVersion) << "an unrelated node keeps its pose";
}

// The rows change A, B or C by local setters, world setters, relative moves and reparenting. When
// C moves under A with its local pose kept, it loses B's turn and scale, and D goes to (1, 2, 3) +
// (0, 1, 0) + (0, 0, 1) = (1, 3, 4).
INSTANTIATE_TEST_SUITE_P(
    Changes, PoseCacheTest,
    ::testing::Values(
        PoseChange{"RootMoved", [](Node* a, Node*, Node*) { a->SetLocalPosition({-4, 0, 2}); }},
        PoseChange{"RootTurned", [](Node* a, Node*, Node*) { a->SetLocalEulerAngles({30, 0, 10}); }},
        PoseChange{"ParentScaled", [](Node*, Node* b, Node*) { b->SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        PoseChange{"ParentPlacedInTheWorld", [](Node*, Node* b, Node*) { b->SetPosition({7, 7, 7}); }},
        PoseChange{"ParentTurnedAboutTheWorld", [](Node*, Node* b, Node*) { b->Rotate({0, 30, 0}, false); }},
        PoseChange{"ParentTurnedAboutItself", [](Node*, Node* b, Node*) { b->Rotate({10, 0, 0}, true); }},
        PoseChange{"RootTranslated", [](Node* a, Node*, Node*) { a->Translate({1, 0, 0}, false); }},
        PoseChange{"MovedUnderTheRootKeepingItsLocalPose", [](Node* a, Node*, Node* c) { c->SetParent(a, false); }},
        PoseChange{"MovedToTheSceneRoot", [](Node*, Node*, Node* c) { c->SetParent(nullptr, false); }}),
    [](const ::testing::TestParamInfo<PoseChange>& info) { return std::string(info.param.name); });

TEST(PoseCache, ReparentingKeepsTheWorldPoseWhenAskedAndChildrenFollowTheNewParent) {
  Engine engine;
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B");
  Node* c = a->CreateChild("C");
  Node* d = c->CreateChild("D");
  a->SetLocalPosition({1, 0, 0});
  b->SetLocalPosition({0, 5, 0});
  b->SetLocalEulerAngles({0, 90, 0});
  d->SetLocalPosition({0, 0, 1});
  Vector3 before = d->Position();
  // D stands at (1, 0, 1) and must stay there, although B is raised by 5 and turned by 90 degrees;
  // C's local pose has to absorb the difference.
  c->SetParent(b, true);
  EXPECT_NEAR(Vector3::Distance(d->Position(), before), 0, 1e-4f);
  // B turns only about Y, so raising it from 5 to 6 lifts D by exactly 1.
  b->SetLocalPosition({0, 6, 0});
  EXPECT_NEAR(d->Position().y, before.y + 1, 1e-4f) << "the new parent's move reaches the grandchild";
  ExpectPose(d, "under the new parent");
}

TEST(PoseCache, ACopyAndANewChildStartFromTheirParentsCurrentPose) {
  Engine engine;
  Node* a = engine.CreateNode("A");
  a->SetLocalPosition({3, 0, 0});
  // Reading A here means its world pose has been worked out before the child exists.
  EXPECT_NEAR(a->Position().x, 3, 1e-6f);
  Node* child = a->CreateChild("Child");
  child->SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(child->Position().x, 4, 1e-6f);
  a->SetLocalPosition({10, 0, 0});
  Node* copy = engine.Instantiate(a);
  // The copy is a root with its own child at local x 1, so that child reads -10 + 1 = -9, while
  // the original child follows A to 10 + 1 = 11.
  copy->SetLocalPosition({-10, 0, 0});
  EXPECT_NEAR(copy->GetChild(0)->Position().x, -9, 1e-6f);
  EXPECT_NEAR(child->Position().x, 11, 1e-6f);
}

}  // namespace
