#pragma once
// When a camera that draws into a texture needs to draw: a camera redrawing every frame costs
// a whole extra view each frame for a picture that mostly sits still or is not on screen.
// It draws when what it sees has changed (told by a signature of its view), and only while
// something shows its texture; a picture that keeps changing is redrawn at a low fixed rate,
// except that one coming into sight is brought up to date at once. A still picture (a
// photograph) is drawn the first frame it is shown and kept from then on.

#include <cstdint>
#include <functional>

namespace hf {

class TextureRedraw {
 public:
  /// Seconds between two drawings of a picture that keeps changing.
  static constexpr double kMovingInterval = 1.0 / 10;

  /// Whether to draw this frame: `signature` of what the camera sees now (asked for only when
  /// the answer depends on it: it walks the whole view), `shown` whether anything shows its
  /// texture this frame, `now` in seconds, `still` for a picture drawn once. The first frame of
  /// a live picture always draws; a still one waits until it is shown.
  bool ShouldDraw(const std::function<uint64_t()>& signature, bool shown, double now, bool still = false);
  bool ShouldDraw(uint64_t signature, bool shown, double now, bool still = false) {
    return ShouldDraw([signature] { return signature; }, shown, now, still);
  }

 private:
  bool drawn_ = false;
  bool wasShown_ = false;
  uint64_t signature_ = 0;  // what the last drawing saw
  double last_ = 0;         // when
};

}  // namespace hf
