#pragma once
// What the window gives up, and takes back, to keep a smooth frame rate: fed the frame rate
// of each spell of a few seconds, it says when to stop multisampling (for good: smooth play
// matters more than smooth edges, and the edges are smoothed after drawing without it) and
// when to draw the 3D view smaller (75 %, then 60 % of the screen under the full-size UI) or,
// once the rate has recovered for a while, larger again. A step up undone within a few spells
// is tried again only after twice as long.

#include <string>

namespace hf::app {

class FrameRatePolicy {
 public:
  static constexpr double kSmoothFps = 45;     ///< below this a spell is slow
  static constexpr double kRecoveredFps = 55;  ///< at or above this a spell is fast (displays show 60)
  static constexpr int kSlowSpells = 2;        ///< slow spells in a row before a step down
  static constexpr int kFastSpells = 3;        ///< fast spells in a row before the first step up
  static constexpr int kMaxFastSpells = 24;
  static constexpr int kTrialSpells = 6;       ///< a step down this soon after a step up undoes it

  enum class Change { None, StopMultisampling, Scale };
  struct Step {
    Change change = Change::None;
    int percent = 100;  ///< the view's new size, for Scale
    std::string line;   ///< what to log, for a change
  };

  /// `samplesChosen` / `scaleChosen`: set by hand, kept however slow.
  FrameRatePolicy(bool samplesChosen, bool scaleChosen) : samplesChosen_(samplesChosen), scaleChosen_(scaleChosen) {}

  /// One spell's frame rate, drawn with (or without) multisampling at `percent` of the screen.
  Step Spell(double fps, bool multisampling, int percent);

 private:
  bool samplesChosen_, scaleChosen_;
  int slow_ = 0, fast_ = 0;
  int fastNeeded_ = kFastSpells;
  int sinceStepUp_ = -1;  // spells since the last step up; -1 when none is on trial
};

}  // namespace hf::app
