/*
 * Checks which contacts are reported, to whom and how often, when solids and triggers meet. Tests
 * place colliders, attach listeners to the nodes of interest, run the engine, then count entries
 * of the form "Ball.collision Floor" in the shared contact log: the node that was told, the kind
 * of contact and what it touched. Listeners are attached before the time runs in which their
 * contacts are expected. A pair is told when it starts to touch and not again while it stays in
 * touch, so the counts are exact numbers and not lower bounds.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsScene.h"

using namespace hf;
using hftest::PhysicsScene;

namespace {

class ContactTest : public PhysicsScene {};

TEST_F(ContactTest, FallingBallLandsOnTheFloorAndBothAreToldOnce) {
  Node* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* ball = Ball("Ball", {0, 2, 0}, 0.5f);
  Body(ball);
  Listen(floor);
  auto* ballLog = Listen(ball);

  engine.RunSeconds(3);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f) << "rests on the floor's top face";
  EXPECT_NEAR(ball->Position().x, 0.0f, 1e-3f);
  EXPECT_EQ(Count("Ball.collision Floor"), 1);
  EXPECT_EQ(Count("Floor.collision Ball"), 1);
  // One entry for each side and nothing more, although the ball goes on resting on the floor for
  // the remaining time.
  EXPECT_EQ(contacts.size(), 2u);

  ASSERT_EQ(ballLog->collisions.size(), 1u);
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
  // The floor is a plain collider without a body, so there is no rigidbody to hand over.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "points from the floor towards the ball";
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  // The velocity is the other side's relative to the listener, so a falling ball sees the floor
  // come up at it. A drop of 1.5 m lands at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s.
  EXPECT_GT(c.relativeVelocity.y, 3.0f) << "the floor comes at the ball at landing speed";
}

TEST_F(ContactTest, APairIsToldAgainOnlyAfterItHasComeApart) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* ball = Ball("Ball", {0, 1, 0}, 0.5f);
  Body(ball);
  Listen(ball);
  engine.RunSeconds(2);
  ASSERT_EQ(Count("Ball.collision Floor"), 1);
  // Lifted clear from code, it falls and lands a second time.
  ball->SetPosition({0, 1.5f, 0});
  engine.RunSeconds(2);
  EXPECT_EQ(Count("Ball.collision Floor"), 2);
  // Disabling the ball's collider parts the pair; enabling it again while resting touches anew.
  auto* col = ball->GetComponent<SphereCollider>();
  // No step runs between the two calls, so the pair must be dropped by the disabling itself. If
  // only the state at the next step counted, the contact would look unbroken and the count would
  // stay at 2.
  col->SetEnabled(false);
  col->SetEnabled(true);
  engine.RunSeconds(0.1);
  EXPECT_EQ(Count("Ball.collision Floor"), 3);
}

TEST_F(ContactTest, RestingPairsStayInTouchWhileAsleepAndNewArrivalsAreTold) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* crate = Box("Crate", {0, 0.6f, 0});
  auto* rb = Body(crate);
  Listen(crate);
  engine.RunSeconds(3);
  ASSERT_TRUE(rb->IsSleeping());
  ASSERT_EQ(Count("Crate.collision Floor"), 1);
  // Woken where it rests, it is still in touch with the floor: not told again.
  rb->WakeUp();
  engine.RunSeconds(0.2);
  // Falling asleep and waking up must not end the touching pair, or each waking would report the
  // floor anew.
  EXPECT_EQ(Count("Crate.collision Floor"), 1);
  engine.RunSeconds(3);
  ASSERT_TRUE(rb->IsSleeping());
  // A ball dropped on the sleeping crate is a new pair, told to both.
  Node* ball = Ball("Ball", {0, 2, 0}, 0.2f);
  Body(ball);
  Listen(ball);
  engine.RunSeconds(1.5);
  EXPECT_EQ(Count("Ball.collision Crate"), 1);
  EXPECT_EQ(Count("Crate.collision Ball"), 1);
  EXPECT_EQ(Count("Crate.collision Floor"), 1);
}

// The ball drops from y = 2 through the zone at the origin to the floor, whose top is at -3. With
// a radius of 0.25 it rests at -2.75, which it could not reach if the trigger held it up.
TEST_F(ContactTest, TriggerReportsOverlapToBothNodesAndPushesNothing) {
  Node* zone = Box("Zone", {0, 0, 0}, {2, 1, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Node* floor = Box("Floor", {0, -3.5f, 0}, {10, 1, 10});
  Node* plate = Ball("Plate", {0, 2, 0}, 0.25f);
  Body(plate);
  Listen(zone);
  Listen(plate);
  Listen(floor);
  engine.RunSeconds(3);
  EXPECT_EQ(Count("Zone.trigger Plate"), 1);
  EXPECT_EQ(Count("Plate.trigger Zone"), 1);
  EXPECT_NEAR(plate->Position().y, -2.75f, 0.02f) << "fell through the trigger onto the floor";
  EXPECT_EQ(Count("Plate.collision Floor"), 1);
  EXPECT_EQ(Count("Plate.collision Zone"), 0);
}

// Neither collider has a body here, so the overlap has to be noticed from the node's move alone.
TEST_F(ContactTest, PlainColliderMovedIntoATriggerIsReported) {
  Node* zone = Box("Zone", {0, 0, 0});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Node* piece = Box("Piece", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
  Listen(zone);
  engine.RunSeconds(0.1);
  EXPECT_TRUE(contacts.empty());
  piece->SetPosition({0.2f, 0, 0});
  engine.RunSeconds(0.1);
  EXPECT_EQ(Count("Zone.trigger Piece"), 1);
}

TEST_F(ContactTest, PlainColliderMovedIntoATriggerIsReportedWhileEveryBodySleeps) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* rb = Body(Box("Crate", {-4, 0.5f, 0}));
  Node* zone = Box("Zone", {3, 3, 0});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Node* piece = Box("Piece", {3, 6, 0}, {0.5f, 0.5f, 0.5f});
  Listen(zone);
  engine.RunSeconds(2);
  ASSERT_TRUE(rb->IsSleeping());
  // The only body is asleep at this point, so a step that skipped its work when nothing is awake
  // would miss this move. The crate, about 7 m away, must not be woken by it either.
  piece->SetPosition({3, 3.2f, 0});
  engine.RunSeconds(0.1);
  EXPECT_TRUE(rb->IsSleeping()) << "far from what moved";
  EXPECT_EQ(Count("Zone.trigger Piece"), 1);
}

TEST_F(ContactTest, KinematicAndPlainSolidsTouchSilently) {
  Node* wall = Box("Wall", {0, 0, 0});
  Node* mover = Box("Mover", {3, 0, 0});
  Body(mover, true);
  Listen(wall);
  Listen(mover);
  // Thirty moves of 0.1 m take the mover from x = 3 to 0, right into the wall. Neither side is
  // simulated, so nothing stops it and no contact is told.
  for (int i = 0; i < 30; ++i) {
    mover->SetPosition(mover->Position() - Vector3{0.1f, 0, 0});
    engine.Step();
  }
  EXPECT_NEAR(mover->Position().x, 0.0f, 1e-4f) << "a kinematic body goes where its node goes";
  EXPECT_TRUE(contacts.empty());
}

// What decides whether a pair is told can change while the pair stays in touch:
// the pair is judged again and told from then on as if it had just met.
TEST_F(ContactTest, AKinematicBodyMadeSimulatedTellsOfWhatItRestsOn) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* crate = Box("Crate", {0, 0.5f, 0});
  auto* rb = Body(crate, true);
  Listen(crate);
  engine.RunSeconds(0.5);
  ASSERT_TRUE(contacts.empty()) << "a kinematic body touches a plain collider silently";
  // The crate has been touching the floor from the start without a report. The switch makes the
  // pair one that is told, though it never came apart.
  rb->isKinematic = false;
  engine.RunSeconds(0.5);
  EXPECT_EQ(Count("Crate.collision Floor"), 1);
}

TEST_F(ContactTest, ATriggerTakenOffTheBodyItRidesOnReportsThatBody) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* crate = Box("Crate", {0, 0.5f, 0});
  Body(crate);
  Node* sensor = Box("Sensor", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, crate);
  sensor->GetComponent<BoxCollider>()->isTrigger = true;
  Listen(sensor);
  engine.RunSeconds(0.5);
  ASSERT_EQ(Count("Sensor.trigger Crate"), 0) << "a trigger does not report the body it rides on";
  // While it is a child of the crate the sensor belongs to the crate's body. Once detached it does
  // not, so the unchanged overlap now counts as one with a foreign body.
  sensor->SetParent(nullptr);  // stays where it is, inside the crate
  engine.RunSeconds(0.1);
  EXPECT_EQ(Count("Sensor.trigger Crate"), 1);
}

TEST_F(ContactTest, KinematicBodyPushesASimulatedOneAndBothAreTold) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Node* crate = Box("Crate", {0, 0.5f, 0});
  Body(crate);
  Node* pusher = Box("Pusher", {-3, 0.5f, 0});
  Body(pusher, true);
  Listen(crate);
  auto* pusherLog = Listen(pusher);
  engine.RunSeconds(0.5);
  // The pusher covers 90 * 0.05 = 4.5 m. The first 2 m close the gap between the boxes, and over
  // the rest it drives the crate ahead until its own centre is at 1.5. The long push is still one
  // contact, told once to each side.
  for (int i = 0; i < 90; ++i) {
    pusher->SetPosition(pusher->Position() + Vector3{0.05f, 0, 0});
    engine.Step();
  }
  EXPECT_GT(crate->Position().x, 1.0f) << "pushed ahead of the pusher";
  EXPECT_EQ(Count("Crate.collision Pusher"), 1);
  EXPECT_EQ(Count("Pusher.collision Crate"), 1);
  ASSERT_EQ(pusherLog->collisions.size(), 1u);
  EXPECT_EQ(pusherLog->collisions[0].rigidbody, crate->GetComponent<Rigidbody>());
}

TEST_F(ContactTest, ChildCollidersMoveWithTheBodyAndTheBodysNodeIsToldToo) {
  Node* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Node* rig = engine.CreateNode("Rig");
  rig->SetPosition({0, 3, 0});
  Body(rig);
  // The foot is half of 0.2 thick below its centre, so it lands with its centre at 0.1 and the
  // rig's origin 1 m above that.
  Node* foot = Box("Foot", {0, 2, 0}, {1, 0.2f, 1}, rig);  // hangs 1 below the rig's origin
  Listen(rig);
  Listen(foot);
  Listen(floor);
  engine.RunSeconds(3);
  EXPECT_NEAR(foot->Position().y, 0.1f, 0.02f);
  EXPECT_NEAR(rig->Position().y, 1.1f, 0.02f) << "the body carried its child collider";
  EXPECT_EQ(Count("Foot.collision Floor"), 1);
  EXPECT_EQ(Count("Rig.collision Floor"), 1);
  // The rig hears of the contact too, but the floor is told the name of the collider's node, Foot,
  // and not that of the body's node.
  EXPECT_EQ(Count("Floor.collision Foot"), 1);
}

// One body with two colliders, each over its own floor. Reports must name the collider that really
// touches, not just the shared body.
TEST_F(ContactTest, EachColliderOfABodyReportsWhatItTouches) {
  Node* floorLeft = Box("FloorL", {-2, -0.5f, 0}, {2, 1, 4});
  Node* floorRight = Box("FloorR", {2, -0.5f, 0}, {2, 1, 4});
  Node* rig = engine.CreateNode("Rig");
  rig->SetPosition({0, 1, 0});
  Body(rig);
  Node* left = Ball("Left", {-2, 1, 0}, 0.5f, rig);
  Node* right = Box("Right", {2, 1, 0}, {1, 1, 1}, rig);
  Listen(left);
  Listen(right);
  Listen(floorLeft);
  Listen(floorRight);
  engine.RunSeconds(2);
  EXPECT_NEAR(left->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right->Position().y, 0.5f, 0.03f);
  EXPECT_EQ(Count("Left.collision FloorL"), 1);
  EXPECT_EQ(Count("Right.collision FloorR"), 1);
  EXPECT_EQ(Count("FloorL.collision Left"), 1);
  EXPECT_EQ(Count("FloorR.collision Right"), 1);
  // Counts cannot be negative, so a sum of zero means that neither crossed pair was reported.
  EXPECT_EQ(Count("Left.collision FloorR") + Count("Right.collision FloorL"), 0);
}

// A listener that switches off its own collider on the first contact.
class SwitchOff : public Component {
  HF_COMPONENT(SwitchOff, Component)
 public:
  int told = 0;

 protected:
  void OnTriggerEnter(Collider*) override {
    ++told;
    GetComponent<Collider>()->SetEnabled(false);
  }
  void OnCollisionEnter(const Collision&) override {
    ++told;
    GetComponent<Collider>()->SetEnabled(false);
  }
};

TEST_F(ContactTest, ContactsAreHandedOutAfterTheStepAndSkipCollidersSwitchedOffMeanwhile) {
  // The plate reaches the catch zone and the bar in the same step; whichever is
  // told first switches the plate's collider off, so the other is not told.
  Node* zone = Box("Zone", {0, 0, 0}, {2, 0.5f, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Bar", {0, -0.5f, 0}, {2, 0.5f, 2});
  // The plate spans y from -0.6 to 0.6, so it overlaps the zone (-0.25 to 0.25) and the bar (-0.75
  // to -0.25) from the start. Gravity is off, so both contacts arise from this placement and not
  // from a fall.
  Node* plate = Box("Plate", {0, 0, 0}, {0.5f, 1.2f, 0.5f});
  Body(plate)->useGravity = false;
  auto* s = plate->AddComponent<SwitchOff>();
  engine.RunSeconds(0.5);
  // Stays at one whichever contact comes first, so the test does not depend on the order in which
  // triggers and collisions are told.
  EXPECT_EQ(s->told, 1);
}

}  // namespace
