/*
 * Checks frame timing with a clock set by hand, and the ranges of seeded random draws. The engine
 * asks StallClock for each frame's length, turns it into scaled time and fixed steps, and
 * FixedCounter records the steps. The timing test is one continuous run, so the leftover time and
 * the frame count carry over from part to part.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace hf;

namespace {

class StallClock : public Clock {
 public:
  double next = 1.0 / 60.0;
  double NextFrameDelta() override { return next; }
};

class FixedCounter : public Component {
 public:
  int fixed = 0;
  float lastDelta = 0;

 protected:
  void FixedUpdate() override {
    ++fixed;
    lastDelta = Time::DeltaTime();
  }
};

TEST(Time, FixedStepsFollowScaledTimeAndAStallIsCapped) {
  auto clock = std::make_unique<StallClock>();
  // The engine takes ownership of the clock below. This pointer stays usable to change the frame
  // length while the engine lives.
  StallClock* c = clock.get();
  Engine e(std::move(clock));
  auto* counter = e.CreateNode("N")->AddComponent<FixedCounter>();
  e.RunFrames(60);  // one second
  // One second divided by the 0.02 s step gives 50.
  EXPECT_EQ(counter->fixed, 50);
  EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f) << "inside a fixed step the frame time is the step";

  c->next = 5.0;  // a five-second stall counts as a third of a second
  counter->fixed = 0;
  e.Step();
  EXPECT_NEAR(e.GetTime().deltaTime, 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(e.GetTime().unscaledDeltaTime, 5.0f, 1e-6);
  // The capped third of a second holds 16 whole steps of 0.02 s (17 with what the earlier frames left over).
  EXPECT_GE(counter->fixed, 16);
  EXPECT_LE(counter->fixed, 17);

  c->next = 1.0 / 60.0;
  e.GetTime().timeScale = 0;
  counter->fixed = 0;
  double before = e.GetTime().time;
  e.RunFrames(30);
  EXPECT_EQ(counter->fixed, 0);
  EXPECT_EQ(e.GetTime().time, before);
  // 60 + 1 + 30 frames: frames are counted even while time stands still.
  EXPECT_EQ(e.GetTime().frameCount, 91);
}

TEST(Random, RangesAndSeeding) {
  RandomSource a(7), b(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(3, 6);
    EXPECT_EQ(v, b.Range(3, 6)) << "same seed, same draws";
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6) << "upper bound is exclusive for integers";
    sawLow |= v == 3;
    sawHigh |= v == 5;
    float f = a.Range(0.5f, 1.5f);
    // Drawn and dropped to keep b level with a. Without it the two would differ from the next
    // integer draw on.
    b.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.Range(4, 4), 4);
  EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
