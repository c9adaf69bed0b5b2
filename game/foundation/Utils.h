#pragma once
// Small routines shared by the game flow and the mini-games.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

struct Utils {
  /// Fisher-Yates, front to back, on the engine's random source.
  template <class T>
  static void RandomList(std::vector<T>& list) {
    int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      int j = hf::Random::Range(i, count);
      std::swap(list[i], list[j]);
    }
  }
  /// True when the pointer is over any UI element.
  static bool IsPointerOverUi();
  /// Quadratic Bezier point; t is not clamped.
  static hf::Vector3 GetBezierPoint(float t, hf::Vector3 start, hf::Vector3 center, hf::Vector3 end);
  /// "mm:ss", both parts truncated toward zero.
  static std::string FormatMinutesTime(float totalSeconds);
};
