#pragma once
// An animator's state machine, loaded by name from content/animators/<name>.json.
//
//   {
//     "parameters": [
//       {"name": "Status", "type": "Int", "default": 0},    // Int, Float, Bool or Trigger
//       {"name": "Run", "type": "Bool"},
//       {"name": "Start", "type": "Trigger"}
//     ],
//     "defaultState": "Idle",                  // optional; else the first state
//     "states": [
//       {"name": "Idle", "loop": true, "length": 1},
//       {"name": "Cover",
//        "clip": "Transition/Cover",           // a clip asset name, or a clip object inline
//        "length": 0.5,                        // seconds; optional when there is a clip
//        "speed": 1,                           // optional, 1
//        "loop": false,                        // optional; else the clip's own flag
//        "behaviours": ["StatusController"],   // optional; created by name, see StateBehaviour.h
//        "transitions": [
//          {"to": "Uncover",
//           "conditions": [{"parameter": "End"}],   // all must hold
//           "exitTime": 1,                     // optional normalized time; absent: no exit time
//           "duration": 0.25,                  // optional blend in seconds, 0
//           "offset": 0}                       // optional normalized start time in the target
//        ]}
//     ],
//     "anyState": [                            // tried before the current state's own
//       {"to": "Knock", "conditions": [{"parameter": "Status", "mode": "Equals", "value": 2}],
//        "canTransitionToSelf": false}         // optional, false
//     ]
//   }
//
// Condition modes: "True" / "False" (Bool; "True" when omitted), "Trigger" (Trigger; the
// default), "Equals" / "NotEquals" (Int), "Greater" / "Less" (Int or Float); `value` is
// the threshold. A transition fires when all its conditions hold and, with an exit
// time, once the state's normalized time reaches it. The triggers it tested are used up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"

namespace hf {

enum class AnimatorParameterType : int {
  Float = 0,
  Int = 1,
  Bool = 2,
  Trigger = 3,
};

enum class AnimatorConditionMode : int {
  True = 0,
  False = 1,
  Greater = 2,
  Less = 3,
  Equals = 4,
  NotEquals = 5,
  Trigger = 6,
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  ///< ints and bools (0 / 1) too
};

struct AnimatorCondition {
  int parameter = 0;  ///< index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::True;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = 0;  ///< state index
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  ///< normalized
  float duration = 0;  ///< seconds of blending into the destination
  float offset = 0;    ///< normalized time the destination starts at
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  ///< may be null: the state only keeps time
  float length = 1;  ///< seconds for normalized time 0 -> 1 at speed 1
  float speed = 1;
  bool loop = false;
  std::vector<std::string> behaviours;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultState = 0;

  /// Index or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  /// Builds a controller from its JSON form; `file` labels errors. On failure returns
  /// null with `error` = "<file>: <where>: <problem>". Unknown behaviour names are
  /// reported (one line each) and left out; the rest still loads.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& file, std::string& error);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string& error);
};

}  // namespace hf
