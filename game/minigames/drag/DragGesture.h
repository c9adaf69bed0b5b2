#pragma once
// The finger of the drag autoplay: presses on a piece, carries it toward a
// slot watching where the piece goes on screen, and lets go only once the
// game's own drop ray from the piece meets that slot, as a careful player aims.
// Serves every kind of dragged piece: the aim point follows from the piece's
// drop ray (above the slot for a ray going down, on the ray's line through the
// slot otherwise). Rubbing is a held zigzag over a point.
// Screen points and the drop ray come from the shared autoplay helpers.

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

class DragPiece;

namespace dragplay {

class DragGesture {
 public:
  /// Starts carrying `piece` to `slot`; false (nothing queued) when the piece cannot be pressed now.
  bool Begin(DragPiece* piece, hf::Node* slot, hf::InputState& input);
  /// Holds the finger down and rubs around `point` for `frames` frames (the boards wear off by
  /// the frame of rubbing, however long it is).
  void Rub(hf::Vector2 point, int frames, hf::InputState& input);
  /// One frame of `dt` seconds; false once the gesture is over (the finger is up).
  bool Step(hf::InputState& input, float dt = 1.0f / 60.0f);
  bool Busy() const { return mode != Mode::Idle; }
  /// Releases that found the slot / that did not.
  int Hits() const { return hits; }
  int Misses() const { return misses; }

  /// Where the piece must be to drop into the slot, from where it is now.
  static hf::Vector3 AimPoint(const DragPiece& piece, const hf::Node* slot);

 private:
  enum class Mode { Idle, Carry, Rub, Release };
  Mode mode = Mode::Idle;
  hf::Ptr<DragPiece> piece;
  hf::Ptr<hf::Node> slot;
  hf::Vector2 finger;
  hf::Vector2 centre;
  int frames = 0;      // rubbing: frames left
  float carried = 0;   // carrying: seconds so far
  int hits = 0;
  int misses = 0;
};

}  // namespace dragplay
