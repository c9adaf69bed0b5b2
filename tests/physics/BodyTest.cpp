/*
 * Runs bodies through the physics world and checks the motion that comes out: falling, forces,
 * drag, explosions, kinematic moves, rolling, shape size, sleeping and the handling of bad data.
 * Tests build nodes with the scene fixture's helpers, set fields on the bodies, advance time and
 * compare node positions or body velocities with hand-worked values. Time moves either by direct
 * fixed steps, where the step count must be exact, or through the engine, where nodes are moved
 * frame by frame. The world and its gravity are reached through global accessors, so a setting
 * changed in a test applies to all bodies in it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Validation.h"
#include "physics/PhysicsScene.h"

using namespace hf;
using hftest::PhysicsScene;

namespace {

// Stepping the world directly makes the simulated time exact: 50 calls are one second, whatever
// the engine's frame length is. A count of zero does nothing.
class BodyTest : public PhysicsScene {
 protected:
  // One fixed step of the world, bypassing the frame clock.
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Get().FixedStep(0.02f);
  }
};

TEST_F(BodyTest, FreeFallFollowsGravityAtTheFixedStep) {
  Node* ball = Ball("Ball", {0, 100, 0});
  auto* rb = Body(ball);
  FixedSteps(50);  // one second
  EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.01f);
  // Integrating in steps of 0.02 s misses the exact parabola by about half a step's worth of
  // speed, 9.81 * 0.02 / 2 = 0.098 m after one second, so the tolerance is 0.15 here while the
  // velocity is held to 0.01.
  EXPECT_NEAR(ball->Position().y, 100 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-6f);
}

TEST_F(BodyTest, GravityFlagAndWorldGravity) {
  Node* floating = Ball("Floating", {0, 10, 0});
  Body(floating)->useGravity = false;
  Node* sideways = Ball("Sideways", {10, 10, 0});
  Body(sideways);
  FixedSteps(25);
  EXPECT_NEAR(floating->Position().y, 10.0f, 1e-5f);
  Physics::SetGravity({2, 0, 0});
  // The ball has already fallen for half a second, so only the change in x since this point is
  // compared. Under the new gravity that is 0.5 * 2 * 1² = 1 m, give or take 0.02 for the
  // stepping.
  Vector3 before = sideways->Position();
  FixedSteps(50);
  EXPECT_NEAR(sideways->Position().x - before.x, 1.0f, 0.05f);
  EXPECT_NEAR(floating->Position().x, 0.0f, 1e-5f);
}

TEST_F(BodyTest, VelocityReadsAndWritesAtOnce) {
  Node* ball = Ball("Ball", {0, 0, 0});
  auto* rb = Body(ball);
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 2});
  // Read back before any step has run: the setter must be visible immediately and not wait for the
  // simulation.
  EXPECT_EQ(rb->Velocity(), (Vector3{1, 0, 2}));
  FixedSteps(50);
  EXPECT_NEAR(ball->Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(ball->Position().z, 2.0f, 1e-3f);
  // A velocity set before the body takes part is kept for it.
  Node* late = engine.CreateNode("Late");
  // The node is switched off before its collider and body are added, so the velocity is written
  // while the body is not in the simulation. It must survive until activation: 3 m/s for one
  // second gives y = 3.
  late->SetActive(false);
  late->AddComponent<SphereCollider>();
  auto* lateRb = Body(late);
  lateRb->useGravity = false;
  lateRb->SetVelocity({0, 3, 0});
  late->SetActive(true);
  FixedSteps(50);
  EXPECT_NEAR(late->Position().y, 3.0f, 1e-3f);
}

// Force and Impulse divide by the mass, Acceleration and VelocityChange do not; Force and
// Acceleration are multiplied by the step. With these inputs the four speeds are 0.1, 0.2, 5 and
// 10, all different, so mixing up two modes cannot pass.
struct ModeCase {
  ForceMode mode;
  float expectedVelocityX;  // mass 2, force (10, 0, 0), one 0.02 s step
};

TEST_F(BodyTest, ForceModesScaleByMassAndStepAsCommonEnginesDo) {
  const ModeCase cases[] = {
      {ForceMode::Force, 10 * 0.02f / 2},
      {ForceMode::Acceleration, 10 * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10},
  };
  for (const auto& c : cases) {
    Node* n = Ball("Ball", {0, 0, 0});
    auto* rb = Body(n);
    rb->mass = 2;
    rb->useGravity = false;
    // Puts the body into the simulation with its mass and gravity flag set before the force is
    // queued.
    FixedSteps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb->Velocity().x, 0.0f) << "forces wait for the next step";
    FixedSteps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocityX, 1e-4f) << EnumName(c.mode);
    // A further step without a new force must leave the speed unchanged, which shows that the
    // queued force was cleared after use.
    FixedSteps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocityX, 1e-4f) << "applied once: " << EnumName(c.mode);
    // Each case spawns its ball at the origin. The previous one has hardly moved (4 mm in the
    // Force case), so left active it would overlap the next ball and contact would disturb the
    // measured speed.
    n->SetActive(false);
  }
}

TEST_F(BodyTest, DragShrinksVelocityByDragTimesStep) {
  Node* n = Ball("Ball", {0, 0, 0});
  auto* rb = Body(n);
  rb->useGravity = false;
  rb->drag = 1;
  rb->SetVelocity({10, 0, 0});
  FixedSteps(50);
  // Each step multiplies the velocity by 1 - 1 * 0.02 = 0.98, giving 3.642 after 50 steps. A true
  // exponential decay would give 10 / e = 3.679, which the 0.01 tolerance tells apart.
  EXPECT_NEAR(rb->Velocity().x, 10 * std::pow(0.98f, 50), 0.01f);
}

// The strength falls as 1 - distance / radius, measured to the nearest surface point and not to
// the centre: the first sphere, 1 away with radius 4, gets 0.75 of the impulse. Measured to its
// centre it would get only 0.625.
TEST_F(BodyTest, ExplosionPushesAwayWithLinearFalloffWithinItsRadius) {
  // Unit spheres around the centre at centre distances 1.5, 2.5, 3.5 and 6: their
  // nearest surface points are 1, 2, 3 and 5.5 away.
  struct Case {
    Vector3 at;
    float expectedSpeed;  // impulse 100 on mass 1, radius 4
  };
  const Case cases[] = {
      {{1.5f, 0, 0}, 100 * 0.75f},
      {{0, 2.5f, 0}, 100 * 0.5f},
      {{0, 0, -3.5f}, 100 * 0.25f},
      {{-6, 0, 0}, 0},
  };
  std::vector<Rigidbody*> bodies;
  for (const auto& c : cases) {
    auto* rb = Body(Ball("Ball", c.at));
    rb->useGravity = false;
    bodies.push_back(rb);
  }
  FixedSteps(1);
  for (auto* rb : bodies) rb->AddExplosionForce(100, {0, 0, 0}, 4, 0, ForceMode::Impulse);
  FixedSteps(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    Vector3 v = bodies[i]->Velocity();
    EXPECT_NEAR(v.Magnitude(), cases[i].expectedSpeed, 0.5f) << "body " << i;
    // The sphere outside the radius has no velocity, so there is no direction to compare.
    if (cases[i].expectedSpeed > 0) {
      EXPECT_GT(Vector3::Dot(v.Normalized(), cases[i].at.Normalized()), 0.999f) << "straight away, body " << i;
    }
  }
  // One step at 75 m/s covers 1.5 m, taking the first sphere from 1.5 to about 3.0, past the bound
  // of 2.9.
  EXPECT_GT(bodies[0]->GetNode()->Position().x, 1.5f + 0.02f * 70) << "moved away";
}

// The upwards modifier lowers the point the push seems to come from, here to (0, -3, 0). From
// there the ball's centre at (3, 0, 0) lies at 45 degrees, so an upward speed of at least half the
// sideways one is a loose bound. A radius of zero means no limit and no falloff: the ball 50 m
// away still gets the full 10 m/s.
TEST_F(BodyTest, ExplosionUpwardsModifierLiftsAndZeroRadiusReachesAnywhere) {
  auto* lifted = Body(Ball("Lifted", {3, 0, 0}));
  lifted->useGravity = false;
  auto* far = Body(Ball("Far", {0, 0, 50}));
  far->useGravity = false;
  FixedSteps(1);
  lifted->AddExplosionForce(10, {0, 0, 0}, 10, 3, ForceMode::VelocityChange);
  far->AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  FixedSteps(1);
  Vector3 v = lifted->Velocity();
  EXPECT_GT(v.y, 0.5f * v.x) << "apparent centre 3 below: pushed up and out";
  EXPECT_NEAR(far->Velocity().Magnitude(), 10.0f, 0.05f);
  EXPECT_GT(far->Velocity().z, 9.9f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsNodeAndCarriesWhatRestsOnIt) {
  Node* lift = Box("Lift", {0, 0, 0}, {4, 0.5f, 4});
  auto* liftRb = Body(lift, true);
  Node* crate = Box("Crate", {0, 0.75f, 0});
  Body(crate);
  // Lets the crate settle first. The lift is 0.5 high and the crate 1, so their centres rest 0.75
  // apart.
  engine.RunSeconds(1);
  for (int i = 0; i < 60; ++i) {
    // Moving the node a little each frame, 60 * 0.02 = 1.2 m in all, makes the lift carry the
    // crate as a moving surface. The crate should then end at 1.2 + 0.75 = 1.95.
    lift->SetPosition(lift->Position() + Vector3{0, 0.02f, 0});
    engine.Step();
  }
  EXPECT_NEAR(lift->Position().y, 1.2f, 1e-4f) << "not moved by gravity or the crate";
  engine.RunSeconds(1);
  EXPECT_NEAR(crate->Position().y, 1.2f + 0.75f, 0.02f) << "lifted along";
  liftRb->AddForce({0, 1000, 0}, ForceMode::VelocityChange);
  liftRb->SetVelocity({5, 0, 0});
  engine.RunSeconds(0.2);
  EXPECT_NEAR(lift->Position().y, 1.2f, 1e-4f) << "kinematic bodies ignore forces and velocity writes";
  EXPECT_NEAR(lift->Position().x, 0.0f, 1e-4f);
}

TEST_F(BodyTest, SwitchingKinematicStartsAndStopsTheFall) {
  Node* plate = Ball("Plate", {0, 10, 0});
  auto* rb = Body(plate, true);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(plate->Position().y, 10.0f, 1e-5f);
  rb->isKinematic = false;
  engine.RunSeconds(0.5);
  float y = plate->Position().y;
  // Half a second of free fall is about 1.2 m, so the ball should be near 8.8.
  EXPECT_LT(y, 9.0f);
  rb->isKinematic = true;
  engine.RunSeconds(0.5);
  EXPECT_NEAR(plate->Position().y, y, 1e-4f);
  // Going back to kinematic also drops the speed gained in the fall, so nothing of it is left to
  // read.
  EXPECT_EQ(rb->Velocity(), (Vector3{0, 0, 0}));
}

TEST_F(BodyTest, MovingASimulatedBodysNodeTeleportsItKeepingItsVelocity) {
  Node* ball = Ball("Ball", {0, 0, 0});
  auto* rb = Body(ball);
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  FixedSteps(10);
  // This sets x back to 0 as well, so the next ten steps at 1 m/s end at 0.2 and not at 0.4. That
  // only holds if the velocity outlives the jump.
  ball->SetPosition({0, 5, 0});
  FixedSteps(10);
  EXPECT_NEAR(ball->Position().x, 0.2f, 1e-3f);
  EXPECT_NEAR(ball->Position().y, 5.0f, 1e-4f);
  // Re-parenting keeping the world pose changes nothing for the body.
  Node* bar = engine.CreateNode("Bar");
  bar->SetPosition({-3, 1, 0});
  bar->SetEulerAngles({0, 90, 0});
  // The new parent is turned by 90 degrees, so a velocity read in the parent's space would send
  // the ball off along another axis. Reaching x = 0.4 shows that the velocity stays in world
  // space.
  ball->SetParent(bar, true);
  FixedSteps(10);
  EXPECT_NEAR(ball->Position().x, 0.4f, 1e-3f);
  EXPECT_NEAR(ball->Position().y, 5.0f, 1e-3f);
}

// A ball against a box, a body or a plain collider on either side of the pair
// (the pair's order decides which of the two is "the box"): a 2 m block whose top
// is at y = 1, over a floor at y = -3 that a block with a body falls onto.
struct BallOnBoxCase {
  const char* name;
  Vector3 start;
  bool boxIsBody;  // else a plain collider
  float endY;      // where the ball's centre comes to rest
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// in place of the raw bytes of the struct.
void PrintTo(const BallOnBoxCase& c, std::ostream* os) { *os << c.name; }

class BallOnBoxTest : public BodyTest, public ::testing::WithParamInterface<BallOnBoxCase> {};

TEST_P(BallOnBoxTest, ABallRestsOnABoxFaceAndFallsPastItsEdge) {
  const BallOnBoxCase& c = GetParam();
  Box("Floor", {0, -3.5f, 0}, {20, 1, 20});
  Node* block = Box("Block", {0, 0, 0}, {2, 2, 2});
  // The block outweighs the ball by 100000 to 1, so the ball cannot noticeably disturb where the
  // block lands.
  if (c.boxIsBody) Body(block)->mass = 1000;
  Node* ball = Ball("Ball", c.start, 0.1f);
  Body(ball)->mass = 0.01f;
  FixedSteps(150);
  EXPECT_NEAR(ball->Position().y, c.endY, 0.02f);
}

// The ball's radius is 0.1, so it rests 0.1 above whatever holds it: 1.1 on the fixed block and
// -2.9 on the floor. A block with a body drops 2 m until its bottom meets the floor at -3, which
// brings its top to -1 and the ball to -0.9. At x = 1.08 the ball's centre is beyond the edge at 1
// although its side still overlaps the block, so it must slip off. The cases started at 0.96 have
// the centre inside the block and must come out through the top.
INSTANTIATE_TEST_SUITE_P(
    Places, BallOnBoxTest,
    ::testing::Values(BallOnBoxCase{"OnTheTop", {0.3f, 1.5f, 0.2f}, false, 1.1f},
                      BallOnBoxCase{"OnTheTopOfABody", {0.3f, 1.5f, 0.2f}, true, -0.9f},
                      BallOnBoxCase{"JustPastTheEdge", {1.08f, 1.5f, 0}, false, -2.9f},
                      BallOnBoxCase{"StartedInsideUnderTheTop", {0, 0.96f, 0}, false, 1.1f},
                      BallOnBoxCase{"StartedInsideABodyUnderTheTop", {0, 0.96f, 0}, true, -0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// A bean is stopped dead on every new contact; stopping must not keep a body awake.
TEST_F(BodyTest, StoppingARestingBodyEveryStepLetsItSleep) {
  Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
  Node* ball = Ball("Ball", {0, 0.1f, 0}, 0.1f);
  auto* rb = Body(ball);
  // Two seconds of steps, each preceded by a write of zero velocity. If such a write woke the body
  // or restarted its rest timer, it could never fall asleep.
  for (int i = 0; i < 100; ++i) {
    rb->SetVelocity(Vector3::Zero());
    FixedSteps(1);
  }
  EXPECT_TRUE(rb->IsSleeping());
  rb->SetVelocity({0, 0, 1});
  EXPECT_FALSE(rb->IsSleeping()) << "a velocity that is not zero wakes it";
}

// A small ball set rolling at 0.3 m/s across a floor.
struct RollCase {
  const char* name;
  float rollingFriction;
  bool rests;  // comes to rest (and sleeps) within three seconds
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollTest : public BodyTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollTest, ABallRollsOnUnlessItsRollingFrictionHoldsItBack) {
  const RollCase& c = GetParam();
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Node* ball = Ball("Ball", {0, 0.006f, 0}, 0.006f);
  auto* rb = Body(ball);
  rb->mass = 0.002f;
  rb->rollingFriction = c.rollingFriction;
  // Lets the ball settle on the floor before it is set rolling.
  FixedSteps(5);
  rb->SetVelocity({0.3f, 0, 0});
  // Spin that matches the speed: 0.3 / 0.006 = 50 rad/s, negative about z for travel along +x. The
  // touching point then stands still, so sliding friction has nothing to brake and rolling
  // friction alone makes the difference between the cases.
  rb->SetAngularVelocity({0, 0, -0.3f / 0.006f});
  FixedSteps(150);
  if (c.rests) {
    EXPECT_TRUE(rb->IsSleeping());
    // Without resistance the ball would cover about 0.9 m in these three seconds.
    EXPECT_LT(ball->Position().x, 0.1f);
  } else {
    EXPECT_GT(rb->Velocity().Magnitude(), 0.1f) << "still rolling";
  }
}

INSTANTIATE_TEST_SUITE_P(Balls, RollTest,
                         ::testing::Values(RollCase{"RoundBall", 0, false}, RollCase{"Bean", 0.003f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ShapeSizeFollowsParentScaleAndMeshBodiesUseTheirHull) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Node* parent = engine.CreateNode("Parent");
  parent->SetLocalScale({2, 2, 2});
  Node* ball = Ball("Ball", {0, 3, 0}, 0.5f, parent);
  Body(ball);
  Node* rock = engine.CreateNode("Rock");
  rock->SetPosition({5, 3, 0});
  rock->SetLocalScale({1, 0.5f, 1});
  auto* mc = rock->AddComponent<MeshCollider>();
  mc->mesh = std::make_shared<Mesh>();
  // A unit cube's corners and faces, centred 1 above the node's origin.
  mc->mesh->positions = {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, -0.5f}, {-0.5f, 1.5f, -0.5f},
                         {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {0.5f, 1.5f, 0.5f},  {-0.5f, 1.5f, 0.5f}};
  // Twelve triangles, two for each face, indexing the eight corners above.
  mc->mesh->indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                       3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
  Body(rock);
  engine.RunSeconds(3);
  EXPECT_NEAR(ball->Position().y, 1.0f, 0.03f) << "radius 0.5 doubled by the parent";
  // The lowest corners are 0.5 above the node's origin, halved to 0.25 by the node's scale. With
  // them on the floor at 0 the origin lies below it, at -0.25.
  EXPECT_NEAR(rock->Position().y, -0.25f, 0.03f) << "the hull's bottom (0.5 x 0.5 up) on the floor";
  EXPECT_NEAR(rock->Position().x, 5.0f, 0.01f);
}

TEST_F(BodyTest, RestingBodiesWakeWhenTheirSupportGoesOrSomethingMovesIntoThem) {
  Node* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* ball = Ball("Ball", {0, 0.5f, 0});
  auto* rb = Body(ball);
  Node* crate = Box("Crate", {3, 0.5f, 0});
  Body(crate);
  engine.RunSeconds(4);
  ASSERT_TRUE(rb->IsSleeping());
  // A plain collider slid into the resting crate pushes it.
  Node* wall = Box("Wall", {5, 0.5f, 0}, {1, 1, 1});
  engine.RunSeconds(0.1);
  // The wall moves 30 * 0.05 = 1.5 m. Its near face starts at 4.5 and meets the crate's side at
  // 3.5 after 20 frames; the last 10 push the crate by about half a metre, to around x = 2.5.
  for (int i = 0; i < 30; ++i) {
    wall->SetPosition(wall->Position() - Vector3{0.05f, 0, 0});
    engine.Step();
  }
  EXPECT_LT(crate->Position().x, 2.9f);
  // The floor switched off: the ball falls.
  floor->GetComponent<BoxCollider>()->SetEnabled(false);
  engine.RunSeconds(0.5);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(ball->Position().y, -0.5f);
}

// A body sleeps once every point of it has moved slower than 0.3 m/s for half a
// second: drifting or spinning that slowly reads as at rest (and a resting pile's
// jitter stays under it), anything faster keeps moving. Weightless, undamped bodies
// keep the speed they are given, so each case either freezes or goes on.
TEST_F(BodyTest, BodiesSleepOnlyWhenEveryPointOfThemIsSlow) {
  struct Case {
    const char* name;
    float size;  // a cube's side
    Vector3 velocity, spin;
    bool sleeps;
  };
  // The outcome does not follow from corner speed alone: the corners of the bean-sized cube stay
  // below 0.1 m/s at both 5 and 8 rad/s, yet only the slower spin is expected to sleep. Changing
  // the sleep rule means checking small bodies separately from large ones.
  const Case cases[] = {
      {"box drifting at a quarter metre a second", 0.5f, {0.25f, 0, 0}, {}, true},
      {"box drifting at 0.4 m/s", 0.5f, {0.4f, 0, 0}, {}, false},
      {"metre box turning a fifth of a radian a second", 1, {}, {0, 0.2f, 0}, true},
      {"metre box turning half a radian a second (its corners at 0.43 m/s)", 1, {}, {0, 0.5f, 0}, false},
      {"bean-sized cube spinning 5 rad/s", 0.012f, {}, {0, 5, 0}, true},
      {"bean-sized cube spinning 8 rad/s", 0.012f, {}, {0, 8, 0}, false},
  };
  float x = 0;
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Node* n = Box(c.name, {x, 0, 0}, {c.size, c.size, c.size});
    // Ten metres between neighbours keeps the drifting boxes from touching, since a contact could
    // wake one or slow it down.
    x += 10;
    Rigidbody* rb = Body(n);
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.spin);
    bodies.push_back(rb);
  }
  engine.RunSeconds(1.5);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(bodies[i]->IsSleeping(), cases[i].sleeps);
  }
}

// With sleeping off a world does the same work as one whose bodies never rest
// (how the peer benchmark compares engines).
TEST_F(BodyTest, WithSleepingOffRestingBodiesStayAwakeUntilItIsOnAgain) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* early = Body(Box("Early", {0, 0.5f, 0}));
  engine.RunSeconds(2);
  ASSERT_TRUE(early->IsSleeping());
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SetSleepingAllowed(false);
  EXPECT_FALSE(world.SleepingAllowed());
  EXPECT_FALSE(early->IsSleeping()) << "turning sleeping off wakes what sleeps";
  auto* late = Body(Box("Late", {3, 0.5f, 0}));
  engine.RunSeconds(2);
  EXPECT_FALSE(early->IsSleeping()) << "a resting body is kept awake";
  EXPECT_FALSE(late->IsSleeping()) << "and so is one added while sleeping is off";
  // The setting belongs to the world and not to a body, so switching it on again must let both
  // boxes sleep, including the one added in between.
  world.SetSleepingAllowed(true);
  engine.RunSeconds(2);
  EXPECT_TRUE(early->IsSleeping());
  EXPECT_TRUE(late->IsSleeping());
}

TEST_F(BodyTest, BodyWithoutCollidersStillFalls) {
  Node* n = engine.CreateNode("Ghost");
  n->SetPosition({0, 1, 0});
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Body(n);
  engine.RunSeconds(1);
  // One second of falling takes the node to about -3.9, straight through the floor's top at 0.
  EXPECT_LT(n->Position().y, -2.0f) << "nothing to land with";
}

TEST_F(BodyTest, BadDataIsReportedOnceAndKeepsRunning) {
  std::vector<std::string> errors;
  Log::SetSink([&](bool isError, std::string_view line) {
    if (isError) errors.emplace_back(line);
  });
  Node* n = engine.CreateNode("Wall");
  n->AddComponent<MeshCollider>();
  auto* rb = Body(Ball("Ball", {0, 5, 0}));
  rb->mass = 0;
  engine.RunSeconds(0.5);
  // The sink holds a reference to the local error list, so it is removed before the first
  // assertion: a failing ASSERT returns at once and would leave the log writing to a destroyed
  // vector.
  Log::SetSink(nullptr);
  EXPECT_LT(engine.FindNode("Ball")->Position().y, 5.0f) << "a zero mass counts as one";
  // Half a second covers many steps, so exactly two errors means one for each bad component and
  // not one per step.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("/Wall"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/Ball"), std::string::npos) << errors[1];
  RaycastHit hit;
  // The ray passes through the origin, where the collider without a mesh stands. It must find no
  // shape there, and the ball is still well above the ray.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, -5}, Vector3::Forward(), hit));
}

struct FaultCase {
  const char* what;
  std::function<void(Node*)> build;
  const char* fault;  // expected part of the one fault, or "" for none
};

TEST_F(BodyTest, ValidationNamesBadFields) {
  const FaultCase cases[] = {
      {"good box", [](Node* n) { n->AddComponent<BoxCollider>(); }, ""},
      {"negative box", [](Node* n) { n->AddComponent<BoxCollider>()->size = {1, -1, 1}; }, "size"},
      {"flat sphere", [](Node* n) { n->AddComponent<SphereCollider>()->radius = 0; }, "radius"},
      {"capsule axis", [](Node* n) { n->AddComponent<CapsuleCollider>()->direction = 3; }, "direction"},
      {"mesh without mesh", [](Node* n) { n->AddComponent<MeshCollider>(); }, "no mesh"},
      {"massless body", [](Node* n) { n->AddComponent<Rigidbody>()->mass = -1; }, "mass"},
  };
  for (const auto& c : cases) {
    // A new scene and a new report for each case, so a fault can only come from the component just
    // built.
    auto scene = engine.NewScene("Check", 1);
    Node* n = scene->CreateRoot("Thing");
    c.build(n);
    ValidationReport report;
    for (auto& comp : n->Components()) comp->Validate(report);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(report.Ok()) << c.what;
    } else {
      // Exactly one fault is expected, which also guards the indexing below: on a mismatch ASSERT
      // leaves the test.
      ASSERT_EQ(report.Faults().size(), 1u) << c.what;
      EXPECT_NE(report.Faults()[0].find(c.fault), std::string::npos) << report.Faults()[0];
      EXPECT_NE(report.Faults()[0].find("Thing"), std::string::npos) << report.Faults()[0];
    }
  }
}

}  // namespace
