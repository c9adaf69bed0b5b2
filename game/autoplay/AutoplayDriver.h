#pragma once
// --autoplay: plays the active level as a player would, through the same input
// path as a finger. Between frames it looks at what is on screen and queues at
// most one gesture: a button that waits for the player (Continue, Next, the
// reward offer, Restart) is clicked at its rectangle's centre; otherwise, in
// the room, the first task still to do is tapped at its collider's centre seen
// through the main camera, after a swipe that turns the room toward it when
// it is out of view. While a task is played its family's strategy
// (AutoplayStrategies::For) does the playing; this class only dispatches.
//
// It reads the trace to follow the tasks ("task <name> start|won|lost"), waits
// after a scene loads until the room stands still (its "prompt" lines) as a player
// looks before tapping, and writes its own lines ("autoplay ..."). A task not won within `taskLimit`
// seconds of game time, or a run where nothing moves on for `idleLimit`, is
// reported once as "autoplay stuck <what>" and Failed() turns true.

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "game/minigames/AutoplayHelpers.h"

class AutoplayStrategy;
class LevelReward;
class LevelStatus;
namespace hf {
class Button;
}

class AutoplayDriver {
 public:
  /// Game seconds a task may take from its start to its win, restarts included.
  double taskLimit = 120;
  /// Game seconds without a task or scene line before the run counts as stuck.
  double idleLimit = 300;
  /// Losses of one task in a row before it counts as stuck.
  int lossLimit = 8;

  AutoplayDriver();
  ~AutoplayDriver();

  /// Every trace line, with its time field, as it is emitted.
  void OnTraceLine(const std::string& line);
  /// Called between frames with the game-clock time in seconds; queues input for the next frame.
  void Update(double now, hf::InputState& input);
  /// A task or the run got stuck; the run should end with a failure.
  bool Failed() const { return failed_; }

 private:
  bool ClickButtons(double now, hf::InputState& input);
  bool TapNextTask(double now, hf::InputState& input);
  /// Turns the room toward `task` with a one-finger swipe, as a player looks for it.
  void SwipeToward(hf::Node* task, double now);
  void Click(hf::Button* button, const std::string& name, double now, hf::InputState& input);
  void Stuck(const std::string& what);
  LevelReward* RewardPanel();

  std::unique_ptr<AutoplayStrategy> strategy_;
  autoplay::GestureQueue swipe_;
  hf::Ptr<LevelStatus> playing_;  // the task the strategy serves
  std::string current_;          // name of the task started last
  double taskSince_ = -1;        // when `current_` first started (kept over restarts)
  int losses_ = 0;
  bool running_ = false;         // between "start" and "won"/"lost"
  double lastProgress_ = 0;
  double nextGestureAt_ = 0;     // a gesture that did nothing is tried again after a pause
  std::string lastClicked_;
  double lastClickAt_ = -100;
  int offers_ = 0;               // reward offers seen; every other one is taken
  bool failed_ = false;
  double now_ = 0;
  double sceneAt_ = 0;   // when the scene came
  bool settled_ = true;  // its room has stood still since (or it has no room)
  // The level's reward panel comes with its scene: looked for once per scene.
  hf::Ptr<LevelReward> reward_;
  bool rewardLooked_ = false;
  bool hadReward_ = false;
};
