#pragma once
// A path through waypoints, walked at an even speed. Plain data: the points it
// passes through and a polyline of samples that a renderer can draw as it is.

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace hf {

/// How a node follows a waypoint path.
struct PathOptions {
  PathType type = PathType::Linear;
  /// Samples per segment: the curve's resolution and the even-speed table's.
  int subdivisions = 10;
  /// Waypoints are local positions (the parent's space) instead of world ones.
  bool local = false;
  /// At 0 or more the node faces along the path, aiming this fraction of the path ahead.
  float lookAhead = -1;
  /// The up direction kept while facing along the path.
  Vector3 up = Vector3::Up();
};

class TweenPath {
 public:
  TweenPath() = default;
  /// A path through `points` in order (at least one).
  TweenPath(std::vector<Vector3> points, PathType type, int subdivisions);

  /// The points the path passes through, in order.
  const std::vector<Vector3>& Points() const { return points_; }
  PathType Type() const { return type_; }
  /// Length of the sampled path, in the points' units.
  float Length() const { return sampleLength_.empty() ? 0.0f : sampleLength_.back(); }
  /// The point `fraction` (0..1, clamped) of the length along: even speed.
  Vector3 PointAtFraction(float fraction) const;
  /// The point at curve parameter `u` (0..segments); point i is at u = i exactly.
  Vector3 PointAtParameter(float u) const;
  /// The sampled polyline, both ends included, for drawing.
  const std::vector<Vector3>& Samples() const { return samples_; }

 private:
  std::vector<Vector3> points_;
  PathType type_ = PathType::Linear;
  int subdivisions_ = 1;
  std::vector<Vector3> samples_;
  std::vector<float> sampleU_;
  std::vector<float> sampleLength_;
};

}  // namespace hf
