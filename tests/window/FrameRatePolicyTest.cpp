/*
 * Plays histories of frame rates through FrameRatePolicy and checks the settings they end at. The
 * policy only proposes a step; the test applies it and passes the resulting settings into the next
 * call, as the policy's caller must. One policy object serves a whole history, because its
 * decisions depend on earlier spells.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/FrameRatePolicy.h"

using hf::app::FrameRatePolicy;

namespace {

struct History {
  std::string name;
  bool multisampling;  // at the start
  int percent;         // at the start
  std::vector<double> fps;  // one spell each, five seconds of frames in the window
  bool wantMultisampling;
  int wantPercent;
  // Catches detours the final settings hide: going 75, 100 and back to 75 ends where it began but
  // counts 2.
  int wantChanges;
  // Marks a setting as picked by hand, which the policy then leaves alone.
  bool samplesChosen = false, scaleChosen = false;
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes when a
// case fails.
void PrintTo(const History& h, std::ostream* os) { *os << h.name; }

std::vector<double> Spells(int n, double fps) { return std::vector<double>(static_cast<size_t>(n), fps); }
// Takes the first list by value, so appending changes only the copy, and calls can be nested to
// chain several stretches.
std::vector<double> Then(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FrameRatePolicyTest : public ::testing::TestWithParam<History> {};

TEST_P(FrameRatePolicyTest, EndsAtTheSettingsItsFrameRatesCallFor) {
  const History& h = GetParam();
  FrameRatePolicy policy(h.samplesChosen, h.scaleChosen);
  bool multisampling = h.multisampling;
  int percent = h.percent, changes = 0;
  for (double fps : h.fps) {
    FrameRatePolicy::Step step = policy.Spell(fps, multisampling, percent);
    if (step.change == FrameRatePolicy::Change::None) continue;
    ++changes;
    EXPECT_FALSE(step.line.empty()) << "every change is logged";
    if (step.change == FrameRatePolicy::Change::StopMultisampling) multisampling = false;
    if (step.change == FrameRatePolicy::Change::Scale) {
      // The log line must say "again" exactly when the scale goes up, so a drop from 100 to 75
      // must not contain it.
      EXPECT_EQ(step.line.find("again") != std::string::npos, step.percent > percent) << step.line;
      percent = step.percent;
    }
  }
  EXPECT_EQ(multisampling, h.wantMultisampling);
  EXPECT_EQ(percent, h.wantPercent);
  EXPECT_EQ(changes, h.wantChanges);
}

// Two slow spells in a row trigger a step down, and three fast ones a step up; a spell that breaks
// the run starts the count afresh. So 58, 58, 50, 58, 58 never reaches three and the scale stays
// at 60, while six spells at 58 climb from 60 to 100 in two steps.
INSTANTIATE_TEST_SUITE_P(
    Histories, FrameRatePolicyTest,
    ::testing::Values(
        History{"SmoothThroughoutKeepsEverything", true, 100, Spells(10, 60), true, 100, 0},
        History{"OneSlowSpellAtATimeChangesNothing", true, 100, {30, 60, 30, 60, 30}, true, 100, 0},
        History{"TwoSlowSpellsStopMultisamplingFirst", true, 100, Spells(2, 30), false, 100, 1},
        History{"StillSlowDrawsTheRoomSmallerDownTo60", false, 100, Spells(10, 30), false, 60, 2},
        History{"RecoveredReturnsToFullScale", false, 60, Spells(6, 58), false, 100, 2},
        History{"MiddlingRatesHoldTheScale", false, 60, Spells(20, 50), false, 60, 0},
        History{"AnInterruptedRecoveryStartsOver", false, 60, {58, 58, 50, 58, 58}, false, 60, 0},
        History{"MultisamplingNeverComesBack", true, 100, Then(Spells(2, 30), Spells(20, 60)), false, 100, 1},
        // Up after three fast spells, straight back down: the next try needs six.
        History{"AFailedStepUpWaitsTwiceAsLong", false, 75,
                Then(Then(Spells(3, 58), Spells(2, 30)), Spells(5, 58)), false, 75, 2},
        History{"AFailedStepUpIsTriedAgainLater", false, 75,
                Then(Then(Spells(3, 58), Spells(2, 30)), Spells(6, 58)), false, 100, 3},
        History{"SamplesChosenByHandGoStraightToScale", true, 100, Spells(2, 30), true, 75, 1, true, false},
        History{"AScaleChosenByHandIsKept", false, 60, Then(Spells(10, 30), Spells(10, 60)), false, 60, 0, false,
                true}),
    [](const ::testing::TestParamInfo<History>& info) { return info.param.name; });

}  // namespace
