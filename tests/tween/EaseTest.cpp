/*
 * Checks the easing curves against a table of expected values, then their exact end points, the
 * overshoot parameter and the lookup of enum values by name. These tests call the functions
 * directly with no engine. The last test instead runs real tweens through the TweenTest fixture,
 * to see which ease a tween gets when none is named.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"
#include "TweenSupport.h"

using namespace hf;

namespace {

// One table row. InOutQuad, for example, is 2 * 0.3 * 0.3 = 0.18 at 0.3 and 1 - 2 * 0.25 * 0.25 =
// 0.875 at 0.75. Results may leave the range 0 to 1, as the Back and Elastic rows do.
struct EaseCase {
  Ease ease;
  std::array<float, 5> values;  // at 0.1, 0.3, 0.5, 0.75, 0.9
};

// Worked out from Penner's equations in their original (t, b, c, d) form, with
// the usual elastic period 0.3 (0.45 for InOut) and Back overshoot 1.70158.
const EaseCase kCases[] = {
    {Ease::Linear, {0.100000f, 0.300000f, 0.500000f, 0.750000f, 0.900000f}},
    {Ease::InSine, {0.012312f, 0.108993f, 0.292893f, 0.617317f, 0.843566f}},
    {Ease::OutSine, {0.156434f, 0.453990f, 0.707107f, 0.923880f, 0.987688f}},
    {Ease::InOutSine, {0.024472f, 0.206107f, 0.500000f, 0.853553f, 0.975528f}},
    {Ease::InQuad, {0.010000f, 0.090000f, 0.250000f, 0.562500f, 0.810000f}},
    {Ease::OutQuad, {0.190000f, 0.510000f, 0.750000f, 0.937500f, 0.990000f}},
    {Ease::InOutQuad, {0.020000f, 0.180000f, 0.500000f, 0.875000f, 0.980000f}},
    {Ease::InCubic, {0.001000f, 0.027000f, 0.125000f, 0.421875f, 0.729000f}},
    {Ease::OutCubic, {0.271000f, 0.657000f, 0.875000f, 0.984375f, 0.999000f}},
    {Ease::InOutCubic, {0.004000f, 0.108000f, 0.500000f, 0.937500f, 0.996000f}},
    {Ease::InQuart, {0.000100f, 0.008100f, 0.062500f, 0.316406f, 0.656100f}},
    {Ease::OutQuart, {0.343900f, 0.759900f, 0.937500f, 0.996094f, 0.999900f}},
    {Ease::InOutQuart, {0.000800f, 0.064800f, 0.500000f, 0.968750f, 0.999200f}},
    {Ease::InQuint, {0.000010f, 0.002430f, 0.031250f, 0.237305f, 0.590490f}},
    {Ease::OutQuint, {0.409510f, 0.831930f, 0.968750f, 0.999023f, 0.999990f}},
    {Ease::InOutQuint, {0.000160f, 0.038880f, 0.500000f, 0.984375f, 0.999840f}},
    {Ease::InExpo, {0.001953f, 0.007812f, 0.031250f, 0.176777f, 0.500000f}},
    {Ease::OutExpo, {0.500000f, 0.875000f, 0.968750f, 0.994476f, 0.998047f}},
    {Ease::InOutExpo, {0.001953f, 0.031250f, 0.500000f, 0.984375f, 0.998047f}},
    {Ease::InCirc, {0.005013f, 0.046061f, 0.133975f, 0.338562f, 0.564110f}},
    {Ease::OutCirc, {0.435890f, 0.714143f, 0.866025f, 0.968246f, 0.994987f}},
    {Ease::InOutCirc, {0.010102f, 0.100000f, 0.500000f, 0.933013f, 0.989898f}},
    {Ease::InElastic, {0.001953f, -0.003906f, -0.015625f, 0.088388f, -0.250000f}},
    {Ease::OutElastic, {1.250000f, 0.875000f, 1.015625f, 1.005524f, 0.998047f}},
    {Ease::InOutElastic, {0.000339f, 0.023939f, 0.500000f, 0.988031f, 0.999661f}},
    {Ease::InBack, {-0.014314f, -0.080200f, -0.087698f, 0.182590f, 0.591172f}},
    {Ease::OutBack, {0.408828f, 0.907132f, 1.087697f, 1.064137f, 1.014314f}},
    {Ease::InOutBack, {-0.037519f, -0.078833f, 0.500000f, 1.099682f, 1.037519f}},
    {Ease::InBounce, {0.011875f, 0.069375f, 0.234375f, 0.527344f, 0.924375f}},
    {Ease::OutBounce, {0.075625f, 0.680625f, 0.765625f, 0.972656f, 0.988125f}},
    {Ease::InOutBounce, {0.030000f, 0.045000f, 0.500000f, 0.882812f, 0.970000f}},
};

TEST(EaseTest, EveryEaseMatchesTheStandardEquationsAndEndsExactly) {
  // Must keep the same times in the same order as the columns of the table.
  const float at[5] = {0.1f, 0.3f, 0.5f, 0.75f, 0.9f};
  for (const EaseCase& c : kCases) {
    const char* name = EnumName(c.ease);
    // Stops the test on a missing name, since the name is streamed into the failure messages
    // below.
    ASSERT_NE(name, nullptr);
    // The table is rounded to six decimals, so the tolerance leaves room for that and for float
    // arithmetic.
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Evaluate(c.ease, at[i]), c.values[i], 2e-5f) << name << " at " << at[i];
    // A finished tween must land exactly on its target, whatever the curve.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << name;
    // Compared without tolerance, because a bare formula can fall short: OutExpo as 1 - 2^(-10t)
    // gives about 0.999 at 1.
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << name;
  }
}

// OutBack is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2 for overshoot s. With s = 0 the last term goes and
// 0.3 gives 1 - 0.343 = 0.657, the OutCubic value.
TEST(EaseTest, BackOvershootCanBeChanged) {
  // With no overshoot OutBack is plain OutCubic.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 0.0f), Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
  // At 0.5 an overshoot of 3 gives 1 - 0.5 + 0.75 = 1.25, against about 1.088 with the default.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.5f, 3.0f), Evaluate(Ease::OutBack, 0.5f));
}

TEST(EaseTest, NamesReadAsTheyAreWritten) {
  // Starts on a different value than the one looked up, so a lookup that returns true without
  // writing its result is caught.
  Ease e = Ease::Linear;
  EXPECT_TRUE(EnumFromName("OutBack", e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_FALSE(EnumFromName("OutBak", e));
  LoopType l = LoopType::Restart;
  EXPECT_TRUE(EnumFromName("Yoyo", l));
  EXPECT_EQ(l, LoopType::Yoyo);
}

using hftest::TweenTest;

// Halfway through, OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way and Linear 0.5, so the
// position tells which ease was used.
TEST_F(TweenTest, ATweenWithNoEaseNamedUsesOutQuad) {
  Tweens::MoveLocalX(node, 1, 1);
  Run(0.5);
  EXPECT_NEAR(node->LocalPosition().x, 0.75f, 1e-4f);

  // The default is a project setting.
  TweenManager::Get().defaults.ease = Ease::Linear;
  // The first tween is only halfway and still owns the movement of `node`, so the second reading
  // needs a node of its own.
  Node* other = engine.CreateNode("Other");
  Tweens::MoveLocalX(other, 1, 1);
  Run(0.5);
  EXPECT_NEAR(other->LocalPosition().x, 0.5f, 1e-4f);
}

}  // namespace
