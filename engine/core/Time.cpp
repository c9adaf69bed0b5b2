/*
 * Forwards static time queries to the current engine's time state.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace hf {

// With a fixed step of 0.02, code run inside it sees 0.02 however long the frame was.
float Time::DeltaTime() {
  auto& t = Engine::Current().GetTime();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
double Time::TimeSinceStart() { return Engine::Current().GetTime().time; }
double Time::UnscaledTime() { return Engine::Current().GetTime().unscaledTime; }
float Time::TimeScale() { return Engine::Current().GetTime().timeScale; }
// A negative scale becomes 0, so -1 pauses scaled time instead of reversing it.
void Time::SetTimeScale(float s) { Engine::Current().GetTime().timeScale = s < 0 ? 0 : s; }
float Time::FixedDeltaTime() { return Engine::Current().GetTime().fixedDeltaTime; }
int64_t Time::FrameCount() { return Engine::Current().GetTime().frameCount; }

}  // namespace hf
