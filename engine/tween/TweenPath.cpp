/*
 * Samples a waypoint curve once, then walks it by distance instead of by curve parameter. The
 * constructor fills three parallel arrays with each sample's position, parameter and running
 * length. PointAtFraction searches the lengths, interpolates a parameter between two samples and
 * passes it to PointAtParameter, which evaluates the curve itself.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace hf {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int subdivisions)
    : points_(std::move(points)), type_(type), subdivisions_(std::max(1, subdivisions)) {
  // An empty list becomes one default point, so the points_[0] reads below stay valid.
  if (points_.empty()) points_.push_back(Vector3{});
  const int segments = static_cast<int>(points_.size()) - 1;
  // Straight segments are even-speed already; one sample per segment end is exact.
  const int perSegment = type_ == PathType::Linear ? 1 : subdivisions_;
  samples_.push_back(points_[0]);
  sampleU_.push_back(0);
  sampleLength_.push_back(0);
  for (int s = 0; s < segments; ++s)
    for (int i = 1; i <= perSegment; ++i) {
      float u = static_cast<float>(s) + static_cast<float>(i) / static_cast<float>(perSegment);
      Vector3 p = i == perSegment ? points_[s + 1] : PointAtParameter(u);
      sampleLength_.push_back(sampleLength_.back() + Vector3::Distance(samples_.back(), p));
      samples_.push_back(p);
      sampleU_.push_back(u);
    }
}

Vector3 TweenPath::PointAtParameter(float u) const {
  const int segments = static_cast<int>(points_.size()) - 1;
  if (segments <= 0) return points_[0];
  u = Mathf::Clamp(u, 0.0f, static_cast<float>(segments));
  // The cap keeps the path's end inside the last segment. With three points, u = 2 gives s = 1 and
  // t = 1, which returns points_[2].
  int s = std::min(static_cast<int>(std::floor(u)), segments - 1);
  float t = u - static_cast<float>(s);
  const Vector3& p1 = points_[s];
  const Vector3& p2 = points_[s + 1];
  if (t <= 0) return p1;
  if (t >= 1) return p2;
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
  // Uniform Catmull-Rom; past either end the neighbour is mirrored, so the
  // curve leaves the first point heading for the second.
  Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.0f - p2;
  Vector3 p3 = s + 2 <= segments ? points_[s + 2] : p2 * 2.0f - p1;
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vector3 TweenPath::PointAtFraction(float fraction) const {
  if (samples_.size() < 2 || Length() <= 0) return fraction >= 1 ? points_.back() : points_.front();
  fraction = Mathf::Clamp01(fraction);
  if (fraction >= 1) return points_.back();
  float target = fraction * Length();
  auto it = std::upper_bound(sampleLength_.begin(), sampleLength_.end(), target);
  // upper_bound finds the first sample beyond the target, so the span starts one before it. For
  // lengths 0, 4, 10 and target 7, j is 1 and f is 0.5, halfway between the parameters of samples
  // 1 and 2.
  size_t j = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - sampleLength_.begin())) - 1;
  j = std::min(j, sampleLength_.size() - 2);
  float span = sampleLength_[j + 1] - sampleLength_[j];
  float f = span > 0 ? (target - sampleLength_[j]) / span : 0.0f;
  return PointAtParameter(sampleU_[j] + (sampleU_[j + 1] - sampleU_[j]) * f);
}

}  // namespace hf
