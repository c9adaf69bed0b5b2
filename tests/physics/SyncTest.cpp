// The world brings in only what moved since the last step: whatever moves a node
// from code (itself, a parent, a re-parenting) must still reach the simulation,
// however long the body or collider has been still. And swept collision tests are
// for the bodies that ask for them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics/PhysicsScene.h"

using namespace hf;
using hftest::PhysicsScene;

namespace {

// Straight down onto x, from high above.
bool HitBelow(float x, RaycastHit& hit) { return Physics::Raycast({x, 50, 0}, {0, -1, 0}, hit, 100); }

struct ScriptMove {
  const char* name;
  bool kinematic;
  // Moves the body's node (`body`, under `holder`) 5 to the right.
  std::function<void(Node* holder, Node* body, Node* elsewhere)> move;
};
void PrintTo(const ScriptMove& c, std::ostream* os) { *os << c.name; }

class ScriptMoveTest : public PhysicsScene, public ::testing::WithParamInterface<ScriptMove> {};

TEST_P(ScriptMoveTest, TheBodyIsWhereTheScriptPutIt) {
  const ScriptMove& c = GetParam();
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Node* holder = engine.CreateNode("Holder");
  Node* elsewhere = engine.CreateNode("Elsewhere");
  elsewhere->SetPosition({5, 0, 0});
  Node* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, holder);
  Body(crate, c.kinematic);
  Steps(150);  // at rest (and asleep, unless kinematic)
  RaycastHit hit;
  ASSERT_TRUE(HitBelow(0, hit));
  EXPECT_EQ(hit.node, crate);

  c.move(holder, crate, elsewhere);
  Steps(5);
  EXPECT_NEAR(crate->Position().x, 5, 0.01f);
  ASSERT_TRUE(HitBelow(5, hit));
  EXPECT_EQ(hit.node, crate) << "the body moved with its node";
  ASSERT_TRUE(HitBelow(0, hit));
  EXPECT_EQ(hit.node->Name(), "Floor") << "and is gone from where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScriptMoveTest,
    ::testing::Values(
        ScriptMove{"BodyNodeMoved", false, [](Node*, Node* b, Node*) { b->SetPosition({5, 0.5f, 0}); }},
        ScriptMove{"ParentMoved", false, [](Node* h, Node*, Node*) { h->SetPosition({5, 0, 0}); }},
        ScriptMove{"ReparentedKeepingItsLocalPose", false,
                   [](Node*, Node* b, Node* e) { b->SetParent(e, false); }},
        ScriptMove{"KinematicBodyNodeMoved", true, [](Node*, Node* b, Node*) { b->SetPosition({5, 0.5f, 0}); }},
        ScriptMove{"KinematicBodysParentMoved", true, [](Node* h, Node*, Node*) { h->SetPosition({5, 0, 0}); }}),
    [](const ::testing::TestParamInfo<ScriptMove>& info) { return std::string(info.param.name); });

class SyncTest : public PhysicsScene {};

TEST_F(SyncTest, APlainColliderMovedWithItsParentIsHitWhereItIsNow) {
  Node* shelf = engine.CreateNode("Shelf");
  Node* board = Box("Board", {0, 1, 0}, {2, 0.2f, 2}, shelf);
  Steps(3);
  RaycastHit hit;
  ASSERT_TRUE(HitBelow(0, hit));
  shelf->SetPosition({5, 0, 0});
  EXPECT_FALSE(HitBelow(0, hit));
  ASSERT_TRUE(HitBelow(5, hit));
  EXPECT_EQ(hit.node, board);
  board->GetComponent<BoxCollider>()->center = {0, 2, 0};
  ASSERT_TRUE(HitBelow(5, hit));
  EXPECT_NEAR(hit.point.y, 3.1f, 0.01f) << "a changed centre counts as a move";
}

TEST_F(SyncTest, AShapeOnAChildOfTheBodyFollowsTheChildsMove) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Node* crate = engine.CreateNode("Crate");
  crate->SetPosition({0, 0.5f, 0});
  Node* lid = Box("Lid", {0, 0, 0}, {1, 1, 1}, crate);
  Body(crate);
  Steps(150);
  lid->SetLocalPosition({3, 0, 0});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(HitBelow(3, hit));
  EXPECT_EQ(hit.node, lid);
}

// A 4 cm ball at 40 m/s covers 0.8 m a step: a 5 cm board stops it only with swept tests.
TEST_F(SyncTest, OnlyASweptBodyStopsAtAThinBoardItWouldCrossInOneStep) {
  for (CollisionDetection mode : {CollisionDetection::Discrete, CollisionDetection::ContinuousWhenFast,
                                  CollisionDetection::Continuous}) {
    Engine fresh;
    Node* board = fresh.CreateNode("Board");
    board->SetPosition({0, 0, 0});
    board->AddComponent<BoxCollider>()->size = {4, 0.05f, 4};
    Node* bean = fresh.CreateNode("Bean");
    bean->SetPosition({0, 0.5f, 0});
    bean->AddComponent<SphereCollider>()->radius = 0.02f;
    auto* rb = bean->AddComponent<Rigidbody>();
    rb->collisionDetection = mode;
    rb->SetVelocity({0, -40, 0});
    for (int i = 0; i < 10; ++i) PhysicsWorld::Get().FixedStep(0.02f);
    bool continuous = mode != CollisionDetection::Discrete;
    SCOPED_TRACE(mode == CollisionDetection::Discrete ? "discrete"
                 : mode == CollisionDetection::Continuous ? "continuous" : "continuous when fast");
    if (continuous) EXPECT_GT(bean->Position().y, -0.1f) << "stopped on the board";
    else EXPECT_LT(bean->Position().y, -1.0f) << "passed through";
  }
}

// A bean (6 mm radius) thrown at a 2 mm wall, from start points a fraction of a
// step apart. Bullet counts a swept hit once the step runs 4 cm into it (2 m/s at
// 50 steps a second); from there on the bean must end up on its own side.
struct WallCase {
  const char* name;
  float speed;  // m/s
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class BeanWallTest : public SyncTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BeanWallTest, ABeanNeverEndsBehindAThinWall) {
  const WallCase& c = GetParam();
  for (int start = 0; start < 10; ++start) {
    Engine fresh;
    Node* wall = fresh.CreateNode("Wall");
    wall->SetPosition({0.001f, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {0.002f, 0.2f, 0.2f};
    Node* bean = fresh.CreateNode("Bean");
    bean->SetPosition({-0.02f - 0.0006f * start, 0, 0});
    bean->AddComponent<SphereCollider>()->radius = 0.006f;
    auto* rb = bean->AddComponent<Rigidbody>();
    rb->mass = 0.002f;
    rb->useGravity = false;
    rb->SetVelocity({c.speed, 0, 0});
    for (int i = 0; i < 40; ++i) PhysicsWorld::Get().FixedStep(0.02f);
    EXPECT_LT(bean->Position().x, 0.0f) << "start " << start << ": the bean went through";
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BeanWallTest,
                         ::testing::Values(WallCase{"JustOverTheCountedDepth", 2.5f}, WallCase{"Thrown", 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
