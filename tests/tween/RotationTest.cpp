/*
 * Drives rotation tweens on a headless engine and compares the node's quaternion with one worked
 * out separately. Most tests walk a table of cases: set the starting angles, record the start
 * rotation, launch the tween, step 1/60 s frames, then measure angles from that start. The start
 * has to be recorded before the first step, because the expectations are built from it. Shakes are
 * held to bounds and to their end point rather than to an exact path, and a seeded engine shows
 * that their randomness repeats.
 */
#include <gtest/gtest.h>

#include "TweenSupport.h"

using namespace hf;
using hftest::Near;
using hftest::TweenTest;

namespace {

struct TurnCase {
  Vector3 from, to;
  // A negative value skips the exact check, so that case is held only to the bound.
  float expectedTurn;  // degrees actually turned
};

TEST_F(TweenTest, ShortestWayRotationNeverTurnsMoreThanHalfARound) {
  const TurnCase cases[] = {
      {{0, 0, 0}, {0, 125, 0}, 125},
      {{0, 0, 0}, {0, 270, 0}, 90},
      {{0, 10, 0}, {0, 350, 0}, 20},
      {{0, 125, 0}, {0, 0, 0}, 125},
      {{0, 0, 0}, {0, 0, 190}, 170},
      {{30, 40, 0}, {330, 220, 10}, -1},  // a compound turn: only the bound is checked
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y << ", " << c.to.z);
    node->SetLocalEulerAngles(c.from);
    Quaternion start = node->LocalRotation(), target = Quaternion::Euler(c.to);
    Tweens::RotateLocal(node, c.to, 0.5f).SetEase(Ease::InOutSine);
    // Going the direct way, the angle from the start only grows, up to the direct angle.
    const float direct = Quaternion::Angle(start, target);
    float farthest = 0;
    for (int i = 0; i < 30; ++i) {
      engine.Step();
      float away = Quaternion::Angle(start, node->LocalRotation());
      // The 0.05 degree slack absorbs rounding; a larger drop from the farthest angle so far means
      // the path doubled back.
      EXPECT_GE(away, farthest - 0.05f) << "turned back at frame " << i;
      farthest = std::max(farthest, away);
    }
    EXPECT_LE(farthest, direct + 0.05f);
    EXPECT_LE(farthest, 180.0f);
    EXPECT_TRUE(Near(node->LocalRotation(), target));
    if (c.expectedTurn >= 0) {
      EXPECT_NEAR(direct, c.expectedTurn, 0.01f);
    }
  }
}

// 240 + 120 makes a full 360 and 120 - 120 makes 0, so both doors end at identity. Read as
// absolute targets, the same tweens would end at 120 and -120.
TEST_F(TweenTest, RelativeRotationAddsToTheAnglesItStartsFrom) {
  // Closing a fridge door: +120 on one door, -120 on the other.
  Node* right = engine.CreateNode("Right");
  Node* left = engine.CreateNode("Left");
  right->SetLocalEulerAngles({0, 240, 0});
  left->SetLocalEulerAngles({0, 120, 0});
  Tweens::RotateLocal(right, {0, 120, 0}, 0.5f).SetRelative();
  Tweens::RotateLocal(left, {0, -120, 0}, 0.5f).SetRelative();
  Run(0.5);
  EXPECT_TRUE(Near(right->LocalRotation(), Quaternion::Identity()));
  EXPECT_TRUE(Near(left->LocalRotation(), Quaternion::Identity()));
}

// Two whole turns end where they began, so the final rotation alone can't show that the node
// moved. Summing the angle between neighbouring frames does: 720 degrees over 120 frames is 6 a
// frame, far below the 180 at which a quaternion angle becomes ambiguous.
TEST_F(TweenTest, Beyond360TurnsTheWholeAmount) {
  Tweens::RotateLocal(node, {0, 720, 0}, 2, RotateMode::Beyond360).SetEase(Ease::Linear);
  float travelled = 0;
  Quaternion last = node->LocalRotation();
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    travelled += Quaternion::Angle(last, node->LocalRotation());
    last = node->LocalRotation();
    // The thirtieth frame is 0.5 s into 2 s, a quarter of 720, hence 180.
    if (i == 29) {
      EXPECT_NEAR(node->LocalEulerAngles().y, 180, 0.01f);
    }
  }
  EXPECT_NEAR(travelled, 720, 0.1f);
  EXPECT_TRUE(Near(node->LocalRotation(), Quaternion::Identity()));
}

struct AddCase {
  const char* name;
  RotateMode mode;
  bool local;  // tweens the local rotation (else the world one)
  Vector3 by;
  int loops;
  LoopType type;
  Vector3 parentEuler, startEuler;
  double at;
  bool checkWorld;       // the expectation is about the world rotation (else the local one)
  // Multiplying on the left turns about the outer axes, on the right about the node's own, so
  // world cases fill pre and local ones fill post.
  Quaternion pre, post;  // expected = pre * start * post
};

// Times are chosen so that a linear 2 s loop gives a round angle. At 0.5 s a 360 spin has made 90,
// and at 4.5 s it is again 0.5 s into a loop, so it shows the same 90. The marker at 1.5 s has
// made three quarters of -360, which is -270, and the fan at 4 s has gone out and come back.
TEST_F(TweenTest, AddedRotationsTurnAboutTheAxesAsked) {
  const Quaternion none = Quaternion::Identity();
  const Quaternion quarterAboutUp = Quaternion::AngleAxis(90, Vector3::Up());
  const AddCase cases[] = {
      // The oven plate: a further 360 about world up, endlessly, whatever the parent's tilt.
      {"world spin", RotateMode::AddWorld, true, {0, 360, 0}, -1, LoopType::Restart, {90, 0, 0}, {0, 0, 30}, 0.5,
       true, quarterAboutUp, none},
      {"world spin, later loop", RotateMode::AddWorld, true, {0, 360, 0}, -1, LoopType::Restart, {90, 0, 0},
       {0, 0, 30}, 4.5, true, quarterAboutUp, none},
      // -120 about the node's own up axis.
      {"local turn", RotateMode::AddLocal, true, {0, -120, 0}, 1, LoopType::Restart, {0, 0, 0}, {0, 0, 90}, 2,
       false, none, Quaternion::AngleAxis(-120, Vector3::Up())},
      // The fan waves: -90 about its own X, out and back.
      {"fan, out", RotateMode::AddLocal, true, {-90, 0, 0}, -1, LoopType::Yoyo, {0, 45, 0}, {0, 30, 0}, 2, false,
       none, Quaternion::AngleAxis(-90, Vector3::Right())},
      {"fan, back", RotateMode::AddLocal, true, {-90, 0, 0}, -1, LoopType::Yoyo, {0, 45, 0}, {0, 30, 0}, 4, false,
       none, none},
      // A loading marker: -360 about world Z on its world rotation.
      {"marker", RotateMode::AddWorld, false, {0, 0, -360}, -1, LoopType::Restart, {0, 30, 0}, {10, 0, 0}, 1.5,
       true, Quaternion::AngleAxis(-270, Vector3::Forward()), none},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = engine.CreateNode("Parent");
    parent->SetLocalEulerAngles(c.parentEuler);
    Node* n = parent->CreateChild("Spinner");
    n->SetLocalEulerAngles(c.startEuler);
    Quaternion start = c.checkWorld ? n->Rotation() : n->LocalRotation();
    Tween t = c.local ? Tweens::RotateLocal(n, c.by, 2, c.mode) : Tweens::Rotate(n, c.by, 2, c.mode);
    t.SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Run(c.at);
    EXPECT_TRUE(Near(c.checkWorld ? n->Rotation() : n->LocalRotation(), c.pre * start * c.post));
    // Endless loops would otherwise keep turning their nodes through the later cases.
    Tweens::Kill(n);
  }
}

struct ShakeCase {
  const char* name;
  Vector3 strength;
  int vibrato;
  float randomness;
  bool fadeOut;
};

// Strength limits the total angle from the start, measured against the vector's length: {1, 1, 1}
// allows about 1.73 degrees. The lower bound of 0.3 times that length keeps a shake that never
// moves from passing.
TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  const ShakeCase cases[] = {
      {"item box", {1, 1, 1}, 20, 180, false},
      {"slot", {1, 1, 1}, 10, 180, false},
      {"fading", {5, 5, 5}, 10, 90, true},
      {"no randomness", {8, 0, 0}, 12, 0, false},
      {"plate, about Y only", {0, 10, 0}, 10, 180, false},
  };
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    node->SetLocalEulerAngles({10, 20, 30});
    Quaternion start = node->LocalRotation();
    bool done = false;
    Tweens::ShakeRotation(node, 0.5f, c.strength, c.vibrato, c.randomness, c.fadeOut).OnComplete([&] {
      done = true;
    });
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
      engine.Step();
      // The offset is taken in the start's own frame, so an axis with zero strength must leave
      // that component of the quaternion at zero.
      Quaternion offset = start.Inverse() * node->LocalRotation();
      widest = std::max(widest, Quaternion::Angle(start, node->LocalRotation()));
      EXPECT_LE(Quaternion::Angle(start, node->LocalRotation()), c.strength.Magnitude() + 1e-3f);
      if (c.strength.x == 0) {
      EXPECT_NEAR(offset.x, 0, 1e-5f);
    }
      if (c.strength.z == 0) {
      EXPECT_NEAR(offset.z, 0, 1e-5f);
    }
    }
    EXPECT_TRUE(done);
    EXPECT_GT(widest, 0.3f * c.strength.Magnitude()) << "it did shake";
    EXPECT_TRUE(Near(node->LocalRotation(), start, 1e-3f));
  }
}

// Incremental loops carry on from where the last one ended, so any leftover offset would pile up
// over the four. A loop of 0.125 s is 7.5 frames, which puts some loop ends between frames. The
// whole lasts 30 frames: 29 must not complete it and one more must.
TEST_F(TweenTest, IncrementalShakeLoopsEndAtTheStartToo) {
  node->SetLocalEulerAngles({0, 50, 0});
  Quaternion start = node->LocalRotation();
  bool done = false;
  Tweens::ShakeRotation(node, 0.125f, Vector3{0, 10, 0}, 10, 180, false)
      .SetLoops(4, LoopType::Incremental)
      .OnComplete([&] { done = true; });
  Run(0.5 - 1.0 / 60);
  EXPECT_FALSE(done);
  engine.Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(Near(node->LocalRotation(), start, 1e-3f));
}

// Builds a separate engine per call, so two calls share no random state and differ only by the
// seed passed in.
std::vector<Quaternion> ShakeWithSeed(uint64_t seed) {
  Engine e(nullptr, seed);
  Node* n = e.CreateNode("Box");
  Tweens::ShakeRotation(n, 0.5f, 3, 20, 180, false);
  std::vector<Quaternion> out;
  for (int i = 0; i < 30; ++i) {
    e.Step();
    out.push_back(n->LocalRotation());
  }
  return out;
}

TEST(ShakeTest, TheSameSeedShakesTheSameWay) {
  EXPECT_EQ(ShakeWithSeed(7), ShakeWithSeed(7));
  EXPECT_NE(ShakeWithSeed(7), ShakeWithSeed(8));
}

}  // namespace
