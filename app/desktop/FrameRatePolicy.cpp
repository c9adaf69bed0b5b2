/*
 * Counts unbroken runs of slow and fast spells and returns at most one quality change per call. A
 * rate between the two thresholds ends both runs. The current size and multisampling come in with
 * each call; neither is stored here.
 */
#include "app/desktop/FrameRatePolicy.h"

#include <algorithm>
#include <cstdio>

namespace hf::app {

namespace {

std::string Line(const char* format, double a, double b, double c) {
  char line[128];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

}  // namespace

FrameRatePolicy::Step FrameRatePolicy::Spell(double fps, bool multisampling, int percent) {
  Step step;
  // The spell after a step up counts as 1, so the trial lasts through spell 6 and ends on the 7th.
  if (sinceStepUp_ >= 0 && ++sinceStepUp_ > kTrialSpells) sinceStepUp_ = -1;
  slow_ = fps < kSmoothFps ? slow_ + 1 : 0;
  fast_ = fps >= kRecoveredFps ? fast_ + 1 : 0;
  if (slow_ >= kSlowSpells) {
    slow_ = 0;
    fast_ = 0;
    // One slow scene load is not enough: two spells in a row.
    if (multisampling && !samplesChosen_) {
      step.change = Change::StopMultisampling;
      step.line = Line("drawing without multisampling: %.1f frames per second with it", fps, 0, 0);
    } else if (percent > 60 && !scaleChosen_) {
      step.change = Change::Scale;
      step.percent = percent > 75 ? 75 : 60;
      step.line = Line("drawing the room at %.0f %% of the screen: %.1f frames per second at %.0f %%", step.percent, fps,
                       percent);
    }
    // A failed trial doubles the wait, from 3 to 6, 12 and then 24, and nothing lowers it again.
    if (step.change == Change::Scale && sinceStepUp_ >= 0) fastNeeded_ = std::min(kMaxFastSpells, fastNeeded_ * 2);
    sinceStepUp_ = -1;
    return step;
  }
  if (fast_ >= fastNeeded_ && percent < 100 && !scaleChosen_) {
    fast_ = 0;
    step.change = Change::Scale;
    step.percent = percent < 75 ? 75 : 100;
    step.line = Line("drawing the room at %.0f %% of the screen again: %.1f frames per second at %.0f %%", step.percent,
                     fps, percent);
    sinceStepUp_ = 0;
  }
  return step;
}

}  // namespace hf::app
