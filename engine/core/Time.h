#pragma once
// Game time. Scaled time stops while the time scale is 0; unscaled time never does.

#include <cstdint>

namespace hf {

struct TimeState {
  double time = 0;              ///< scaled seconds since start
  double unscaledTime = 0;      ///< real (or simulated) seconds since start
  float deltaTime = 0;          ///< scaled seconds of this frame
  float unscaledDeltaTime = 0;  ///< seconds of this frame
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;   ///< scaled seconds per fixed step
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame counts as this long
  double fixedTime = 0;         ///< scaled time of the last fixed step
  bool inFixedStep = false;
  int64_t frameCount = 0;
};

/// Static view of the current engine's time.
struct Time {
  static float DeltaTime();          ///< scaled; the fixed step length inside a fixed step
  static float UnscaledDeltaTime();
  static double TimeSinceStart();    ///< scaled
  static double UnscaledTime();
  /// Unscaled seconds since start; for intervals that must ignore pauses.
  static double RealtimeSinceStartup() { return UnscaledTime(); }
  static float TimeScale();
  static void SetTimeScale(float s);
  static float FixedDeltaTime();
  static int64_t FrameCount();
};

}  // namespace hf
