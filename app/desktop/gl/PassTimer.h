#pragma once
// How long each pass of a frame takes: GPU timer queries where the driver has them, else the
// wall time between two glFinish calls around the pass (which stalls the pipeline, so it is
// only on while someone asks for the times).

#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/Gl.h"

namespace hf::app {

enum class Pass { Shadow, Opaque, Transparent, Interface, Resolve, Present };
inline constexpr int kPassCount = 6;
/// "shadow", "opaque", ...
const char* PassName(Pass pass);
/// True on llvmpipe, softpipe and the like (needs a current context).
bool SoftwareRasteriser();

class PassTimer {
 public:
  PassTimer() = default;
  ~PassTimer();
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

  /// Starts or stops timing (needs a current context); `gpu` false forces processor timing, as
  /// does a software rasteriser (its queries time the commands, not the drawing done later).
  void Enable(bool on, bool gpu = true);
  bool Enabled() const { return enabled_; }
  /// True when the times come from GPU timer queries.
  bool UsesGpu() const { return gpu_; }

  /// Around one pass; a pass may run several times a frame (once per camera) and its times add.
  /// Passes never nest.
  void Begin(Pass pass);
  void End();
  /// Marks the end of a frame and collects the times of frames the GPU has finished.
  void EndFrame();

  /// Mean milliseconds a frame per pass over the frames collected since Reset; `wait` first
  /// waits for every frame still on the GPU.
  std::array<double, kPassCount> MeanMilliseconds(bool wait = true);
  int64_t FramesCollected() const { return frames_; }
  void Reset();

 private:
  struct Span {
    Pass pass;
    GLuint query;
  };
  void Collect(bool wait);
  GLuint TakeQuery();

  bool enabled_ = false, gpu_ = false;
  bool open_ = false;
  Pass current_ = Pass::Shadow;
  int64_t startNs_ = 0;  // processor timing
  std::vector<Span> frame_;                  // this frame's queries
  std::vector<std::vector<Span>> inFlight_;  // finished frames whose results are not read yet
  std::vector<GLuint> free_;
  std::array<double, kPassCount> sumMs_{};
  int64_t frames_ = 0;
};

}  // namespace hf::app
