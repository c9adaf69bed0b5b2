/*
 * Checks the geometry and the tree of nodes. The Transform tests set local angles, positions and
 * scales, then read back world values through parents and after reparenting, comparing within a
 * tolerance. The Hierarchy tests look nodes up by path, name and index, and check that a node
 * cannot be put under its own child.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/Cases.h"

using namespace hf;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase : hftest::Case {
  Vector3 set;
  Vector3 read;
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name << ": set " << c.set << ", read " << c.read; }

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, NormalisedToZeroThreeSixty) {
  Engine e;
  Node* n = e.CreateNode("N");
  n->SetLocalEulerAngles(GetParam().set);
  ExpectNear(n->LocalEulerAngles(), GetParam().read);
}

// Angles come back within one turn: 400 reads as 40 and -45 as 315. The last row must keep its own
// form, since (135, 0, 180) describes the same rotation.
INSTANTIATE_TEST_SUITE_P(Angles, EulerReadBack,
                         ::testing::Values(EulerCase{"NegativePitch", {-30, 0, 0}, {330, 0, 0}},
                                           EulerCase{"YawPastAFullTurn", {0, 400, 0}, {0, 40, 0}},
                                           EulerCase{"AlreadyInRange", {10, 20, 30}, {10, 20, 30}},
                                           EulerCase{"NegativeYawAndRoll", {0, -90, -45}, {0, 270, 315}},
                                           EulerCase{"HalfTurnOfYaw", {45, 180, 0}, {45, 180, 0}}),
                         hftest::CaseName());

TEST(Transform, EulerOrderIsZThenXThenY) {
  // Yaw 90 then pitch: forward turns to +X first only after the pitch about local X.
  Quaternion q = Quaternion::Euler(90, 90, 0);
  // Pitch takes forward from (0, 0, 1) to (0, -1, 0), and the yaw about Y then leaves it alone.
  // With the yaw first the result would be (1, 0, 0).
  ExpectNear(q * Vector3::Forward(), {0, -1, 0});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
  // The rightmost factor acts first, so this product rolls, then pitches, then yaws.
  Quaternion zxy = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  Quaternion direct = Quaternion::Euler(20, 30, 10);
  EXPECT_NEAR(Quaternion::Angle(zxy, direct), 0, 1e-2f);
}

TEST(Transform, WorldPoseThroughParentsAndReparenting) {
  Engine e;
  Node* parent = e.CreateNode("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Node* child = parent->CreateChild("C");
  child->SetLocalPosition({0, 0, 1});
  // The parent's scale makes the offset (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10.
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->Forward(), {1, 0, 0});
  ExpectNear(child->LossyScale(), {2, 2, 2});

  Node* other = e.CreateNode("O");
  child->SetParent(other, true);
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->Forward(), {1, 0, 0});
  // The new parent is unscaled, so the old parent's factor of 2 has to move into the child's own
  // scale.
  ExpectNear(child->LocalScale(), {2, 2, 2});

  child->SetParent(parent, false);
  // Here the local pose is kept and the world pose jumps: (12, 0, 0) doubles to (24, 0, 0), turns
  // to (0, 0, -24) and lands at (10, 0, -24).
  ExpectNear(child->LocalPosition(), {12, 0, 0});
  ExpectNear(child->Position(), parent->TransformPoint({12, 0, 0}));

  child->SetPosition({1, 2, 3});
  ExpectNear(child->Position(), {1, 2, 3});
  ExpectNear(parent->InverseTransformPoint(child->Position()), child->LocalPosition());
}

TEST(Hierarchy, FindByPathNameAndIndex) {
  Engine e;
  Node* canvas = e.CreateNode("Canvas");
  Node* btn = canvas->CreateChild("Btn");
  Node* next = btn->CreateChild("NextBtn");
  Node* hidden = canvas->CreateChild("Hidden");
  hidden->CreateChild("Deep");
  // Only Hidden is switched off; Deep counts as inactive through its parent.
  hidden->SetActive(false);
  EXPECT_EQ(canvas->Find("Btn/NextBtn"), next);
  EXPECT_EQ(canvas->Find("Btn/Missing"), nullptr);
  EXPECT_EQ(next->Find("../.."), canvas);
  EXPECT_EQ(e.ActiveScene().Find("/Canvas/Btn/NextBtn"), next);
  EXPECT_EQ(e.FindNode("NextBtn"), next);
  EXPECT_EQ(e.FindNode("Deep"), nullptr) << "inactive nodes are not found by name";
  EXPECT_NE(canvas->Find("Hidden/Deep"), nullptr) << "paths reach inactive nodes";
  EXPECT_EQ(canvas->ChildCount(), 2);
  EXPECT_EQ(canvas->GetChild(1), hidden);
  EXPECT_EQ(canvas->GetChild(2), nullptr);
  EXPECT_EQ(next->Path(), "/Canvas/Btn/NextBtn");
}

TEST(Hierarchy, ReparentingUnderOwnDescendantIsRefused) {
  Engine e;
  Node* a = e.CreateNode("A");
  Node* b = a->CreateChild("B");
  // Accepting this would make A and B each other's parent, and a walk up the parents would never
  // end.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
}

}  // namespace
