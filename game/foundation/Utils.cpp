/*
 * Stateless helpers: a pointer test passed on to the engine, a curve point and a clock text.
 */
#include "game/foundation/Utils.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"

bool Utils::IsPointerOverUi() { return hf::Engine::Current().IsPointerOverUi(); }

hf::Vector3 Utils::GetBezierPoint(float t, hf::Vector3 start, hf::Vector3 center, hf::Vector3 end) {
  float u = 1 - t;
  return start * (u * u) + center * (2 * t * u) + end * (t * t);
}

std::string Utils::FormatMinutesTime(float totalSeconds) {
  // 125.9 s gives "02:05"; there is no hours part, so 6000 s gives "100:00".
  int minutes = static_cast<int>(totalSeconds / 60.0f);
  int seconds = static_cast<int>(std::fmod(totalSeconds, 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}
