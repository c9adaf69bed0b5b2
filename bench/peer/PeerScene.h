#pragma once
// What the peer engine's benchmark scenes (../shared/perf/godot/main.gd) fix, shared
// by our side (PeerBench.cpp) and by its physics scene on Bullet alone
// (BulletFloorBench.cpp): the frames timed and where the boxes start.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace peer {

constexpr int kWarmFrames = 60;
constexpr int kTimedFrames = 600;
constexpr int kFramesPerSecond = 60;
constexpr int kDefaultBoxes = 200;
constexpr float kBoxSize = 0.5f;
// A static floor box of 100 x 2 x 100 with its top at y = 0.
constexpr float kFloorWidth = 100;
constexpr float kFloorHeight = 2;

/// Box i of the physics scene starts in a 20-wide grid above the floor.
inline hf::Vector3 BoxStart(int i) {
  return {float(i % 20) * 0.6f - 6, 2 + float(i / 20) * 0.6f, float(i % 7) * 0.1f};
}

/// The peer's "asleep_by_second:" list: bodies asleep at the end of each timed second.
inline std::string AsleepBySecond(const std::vector<int>& counts) {
  std::string s = "asleep_by_second:";
  for (int c : counts) s += " " + std::to_string(c);
  return s;
}

}  // namespace peer
