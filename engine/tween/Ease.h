#pragma once
// Easing curves (the standard Penner set) and the enumerations tweens are set
// up with. The names read in scene files as written here ("OutBack").

#include "engine/data/Reflect.h"

namespace hf {

/// How a tween's progress maps to its value. A tween whose ease is never named
/// uses the manager's default (OutQuad unless changed).
enum class Ease : int {
  Linear = 0,
  InSine = 1, OutSine = 2, InOutSine = 3,
  InQuad = 4, OutQuad = 5, InOutQuad = 6,
  InCubic = 7, OutCubic = 8, InOutCubic = 9,
  InQuart = 10, OutQuart = 11, InOutQuart = 12,
  InQuint = 13, OutQuint = 14, InOutQuint = 15,
  InExpo = 16, OutExpo = 17, InOutExpo = 18,
  InCirc = 19, OutCirc = 20, InOutCirc = 21,
  InElastic = 22, OutElastic = 23, InOutElastic = 24,
  InBack = 25, OutBack = 26, InOutBack = 27,
  InBounce = 28, OutBounce = 29, InOutBounce = 30,
};

/// What happens when a loop ends and another begins.
enum class LoopType : int {
  Restart = 0,      ///< jump back to the start value
  Yoyo = 1,         ///< play the next loop backwards (ping-pong)
  Incremental = 2,  ///< carry on from the end value by the same change again
};

/// How a rotation tween gets from where it stands to its target.
enum class RotateMode : int {
  Shortest = 0,   ///< the short way round, never more than 180 degrees
  Beyond360 = 1,  ///< each Euler angle turns by the whole difference (720 is two turns)
  AddLocal = 2,   ///< adds the given Euler turn about the node's own axes
  AddWorld = 3,   ///< adds the given Euler turn about the world axes
};

/// The curve of a waypoint path.
enum class PathType : int {
  Linear = 0,      ///< straight lines between waypoints
  CatmullRom = 1,  ///< a smooth curve through every waypoint
};

/// Back eases overshoot by this much unless told otherwise.
inline constexpr float kBackOvershoot = 1.70158f;

/// The eased value of progress `t` (0..1): 0 at 0 and 1 at 1; Back and Elastic
/// go outside 0..1 on the way.
float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);

HF_ENUM(Ease, {"Linear", Ease::Linear}, {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc}, {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce})
HF_ENUM(LoopType, {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental})
HF_ENUM(RotateMode, {"Shortest", RotateMode::Shortest}, {"Beyond360", RotateMode::Beyond360},
        {"AddLocal", RotateMode::AddLocal}, {"AddWorld", RotateMode::AddWorld})
HF_ENUM(PathType, {"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom})

}  // namespace hf
