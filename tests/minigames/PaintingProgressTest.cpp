// The progress rule shared by the rubbing tasks: the bar from the raw coverage,
// the release thresholds per family, and the surface with nothing left to paint.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/minigames/painting/PaintingProgress.h"
#include "support/Cases.h"

namespace {

// One release of the finger: the bar's value at that moment and whether it should end the rubbing
// for this kind.
struct ThresholdCase : hftest::Case {
  PaintingKind kind;
  float bar;
  bool ends;
};

class PaintingThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Reached is handed the bar directly, so the start of 0.3 only has to leave something to paint.
// With nothing left, Reached would be false whatever the bar.
TEST_P(PaintingThresholdTest, ReleaseEndsRubbingFromTheFamilysThresholdOn) {
  PaintingProgress progress;
  progress.Begin(0.3f);
  EXPECT_EQ(progress.Reached(GetParam().bar, GetParam().kind), GetParam().ends);
}

// Each threshold is pinned from both sides to show that it is inclusive: 0.849 does not end a Wall
// and 0.85 does, while Stains and Knife turn between 0.799 and 0.8.
INSTANTIATE_TEST_SUITE_P(Bounds, PaintingThresholdTest,
                         ::testing::Values(ThresholdCase{"WallJustBelow", PaintingKind::Wall, 0.849f, false},
                                           ThresholdCase{"WallAt", PaintingKind::Wall, 0.85f, true},
                                           ThresholdCase{"WallFull", PaintingKind::Wall, 1, true},
                                           ThresholdCase{"StainsJustBelow", PaintingKind::Stains, 0.799f, false},
                                           ThresholdCase{"StainsAt", PaintingKind::Stains, 0.8f, true},
                                           ThresholdCase{"KnifeJustBelow", PaintingKind::Knife, 0.799f, false},
                                           ThresholdCase{"KnifeAt", PaintingKind::Knife, 0.8f, true}),
                         hftest::CaseName());

// `start` is the coverage when rubbing begins, `raw` the coverage now, and `bar` the share
// expected from the two.
struct BarCase : hftest::Case {
  float start, raw, bar;
};

class PaintingBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(PaintingBarTest, BarIsTheShareOfWhatWasLeftThatIsPaintedNow) {
  PaintingProgress progress;
  progress.Begin(GetParam().start);
  EXPECT_FALSE(progress.NothingToPaint());
  // The expected value is (raw - start) / (1 - start), held at zero from below. From 0.2 to 0.6
  // that is 0.4 / 0.8 = 0.5, and from 0.5 to 0.3 it would be -0.4, so 0. The tolerance covers
  // float rounding.
  EXPECT_NEAR(progress.Bar(GetParam().raw), GetParam().bar, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Shares, PaintingBarTest,
                         ::testing::Values(BarCase{"FromNothing", 0, 0.4f, 0.4f},
                                           BarCase{"AtTheStart", 0.2f, 0.2f, 0},
                                           BarCase{"HalfOfWhatWasLeft", 0.2f, 0.6f, 0.5f},
                                           BarCase{"AllOfIt", 0.5f, 1, 1},
                                           BarCase{"NeverBelowZero", 0.5f, 0.3f, 0}),
                         hftest::CaseName());

TEST(PaintingProgressTest, SurfaceWithNothingLeftKeepsTheBarAtZeroAndNeverEnds) {
  // 0.99995 shows that a surface counts as finished slightly before full coverage, not only at
  // exactly 1.
  for (float start : {1.0f, 0.99995f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(start);
    PaintingProgress progress;
    progress.Begin(start);
    if (std::isnan(start)) {
      // An unreadable start counts as nothing painted yet.
      EXPECT_FALSE(progress.NothingToPaint());
      continue;
    }
    EXPECT_TRUE(progress.NothingToPaint());
    EXPECT_EQ(progress.ProgressProportion(), 0);
    // With a start of 1 the share would be 0 / 0, which is NaN in floating point, so the bar is
    // checked for that as well as for zero.
    float bar = progress.Bar(1);
    EXPECT_FALSE(std::isnan(bar));
    EXPECT_EQ(bar, 0);
    // Even a full bar must not end the rubbing here, though 1 is above the threshold of both
    // kinds.
    EXPECT_FALSE(progress.Reached(1, PaintingKind::Wall));
    EXPECT_FALSE(progress.Reached(1, PaintingKind::Knife));
  }
}

}  // namespace
