#pragma once
// What the family strategies share: where a thing is on screen, gestures
// played out one input transition per frame, the timing of a press on a
// swept gauge, where a surface still wants rubbing, and the drop ray of the
// drag-and-snap slots. All of it reads only what a player could see, and acts
// only through the input queue (see AutoplayStrategy.h for the contract).

#include <deque>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/paint/PaintSurface.h"

namespace autoplay {

/// Where `node` is on screen through the main camera: its collider's centre, or
/// the node's position without one. False when it lies behind or off the screen.
bool ScreenPointOf(const hf::Node* node, hf::Vector2& out);
bool ScreenPointOfWorld(hf::Vector3 world, hf::Vector2& out);
/// True when the game's own ray through `screen` meets `node` first.
bool RayMeets(hf::Vector2 screen, const hf::Node* node);

/// Gestures played on the real input path: at most one press, move or release
/// a frame, as InputState applies them. Their length is game time, however long the frames:
/// a slow frame moves the finger further along a stroke, never past one of its corners.
class GestureQueue {
 public:
  void Tap(hf::Vector2 p);
  /// Presses at `p`, holds for `seconds`, releases.
  void Hold(hf::Vector2 p, float seconds);
  /// Presses at `from`, moves evenly to `to` over `seconds`, releases there.
  void Drag(hf::Vector2 from, hf::Vector2 to, float seconds);
  /// Down at the first point, through the others evenly over `seconds`, up at the last.
  void Stroke(const std::vector<hf::Vector2>& points, float seconds);
  /// Something is still to be played (or queued in the input and not yet applied).
  bool Busy() const { return !steps_.empty(); }
  /// Forgets what is not yet played; a held pointer is released.
  void Cancel();
  /// Queues this frame's transition. `dt` is the frame time, seconds.
  void Step(hf::InputState& input, float dt);

 private:
  struct Step_ {
    enum Kind { Down, Move, Up, Wait } kind;
    hf::Vector2 at;
    float seconds = 0;   // Wait: how long
    bool corner = false;  // Move: the end of a segment
  };
  std::deque<Step_> steps_;
  bool held_ = false;
  hf::Vector2 last_{};
  float waited_ = 0;
  float ahead_ = 0;  // game time a stroke's moves may still catch up on
};

/// When to press on a gauge whose value sweeps back and forth: the value must be
/// strictly inside (low + margin, high - margin) where it will be when the press
/// lands (`framesAhead` frames later, predicted from the last change), and now as
/// well, unless the frames are so slow that it would leap over the window: then a
/// landing inside is taken when the next frame's would be no nearer the middle.
class GaugeTimer {
 public:
  GaugeTimer(float low, float high, float margin = 10, int framesAhead = 2)
      : low_(low + margin), high_(high - margin), ahead_(framesAhead) {}
  /// Feed the value once a frame; true when a press queued now lands inside the window.
  bool ShouldPress(float value);
  void Reset() { haveLast_ = false; }
  bool Inside(float value) const { return value > low_ && value < high_; }

 private:
  float low_, high_;
  int ahead_;
  bool haveLast_ = false;
  float last_ = 0;
};

/// A world point on `surface` whose texel counts and is not painted yet, the
/// first in reading order of a coarse scan (rows from the top). False when the
/// surface is covered or has no mesh.
bool FindUnpainted(const hf::PaintSurface& surface, hf::Vector3& world);
/// World point of a texture coordinate of the surface's mesh; false off the mesh.
bool WorldPointOfUv(const hf::PaintSurface& surface, hf::Vector2 uv, hf::Vector3& world);
/// A zig-zag of about `points` screen points over the unpainted part of the
/// surface that the camera sees, rows first; empty when nothing is left to rub.
std::vector<hf::Vector2> RubStroke(const hf::PaintSurface& surface, int points);

/// The drop slot (layer 9) the game's release ray from `origin` along `direction`
/// meets within `length`, or null.
hf::Node* DropRayTarget(hf::Vector3 origin, hf::Vector3 direction, float length);

}  // namespace autoplay
