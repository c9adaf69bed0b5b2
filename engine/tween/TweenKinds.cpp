/*
 * Turns tween progress into node rotations, rotation shakes and movement along waypoints. The
 * core's Seek runs Startup once, before the first Apply, to capture where the node stands. Apply
 * then works from those captured values and the absolute progress, not from the last pose written,
 * so seeks and rewinds accumulate no error.
 */
#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <cmath>

namespace hf::detail {

// ------------------------------------------------------------------ rotation

bool RotationTween::Startup() {
  start_ = Read();
  startEuler_ = start_.EulerAngles();
  // The Add modes turn by euler_ itself, so they need no end and ignore relative.
  if (mode_ == RotateMode::Shortest || mode_ == RotateMode::Beyond360) {
    endEuler_ = relative ? startEuler_ + euler_ : euler_;
    end_ = Quaternion::Euler(endEuler_);
  }
  return true;
}

void RotationTween::Apply(float t, int increments) {
  const float turns = t + static_cast<float>(increments);
  switch (mode_) {
    case RotateMode::Shortest: {
      Quaternion q = Quaternion::SlerpUnclamped(start_, end_, t);
      // Each finished loop adds one whole change from the left: at t = 0 with one increment, step
      // * start_ is end_, where the loop before stopped.
      if (increments > 0) {
        Quaternion step = end_ * start_.Inverse();
        for (int i = 0; i < increments; ++i) q = step * q;
      }
      Write(q);
      return;
    }
    case RotateMode::Beyond360:
      // Blending angles per axis lets 0 to 720 degrees make two full turns; as quaternions those
      // ends would coincide.
      Write(Quaternion::Euler(startEuler_ + (endEuler_ - startEuler_) * turns));
      return;
    case RotateMode::AddLocal:
      Write(start_ * Quaternion::Euler(euler_ * turns));
      return;
    case RotateMode::AddWorld: {
      Quaternion turn = Quaternion::Euler(euler_ * turns);
      if (!local_) {
        Write(turn * start_);
        return;
      }
      // A world-axis turn of a local rotation, seen from the parent as it stands now.
      Quaternion parent = node_->Parent() ? node_->Parent()->Rotation() : Quaternion::Identity();
      // Solves parent * local = turn * parent * start_ for local.
      Write(parent.Inverse() * turn * parent * start_);
      return;
    }
  }
}

// ------------------------------------------------------------------ shake

void ShakeTween::Apply(float t, int /*increments: a shake ends where it began*/) {
  const int swings = static_cast<int>(offsets_.size()) - 1;
  if (swings <= 0 || t >= 1 || t <= 0) {
    node_->SetLocalRotation(start_);
    return;
  }
  float x = t * static_cast<float>(swings);
  // With 5 offsets, t = 0.4 gives x = 1.6: swing 1, 0.6 through before easing. The min keeps i + 1
  // in range if x rounds up to swings.
  int i = std::min(static_cast<int>(x), swings - 1);
  float f = Evaluate(ease, x - static_cast<float>(i), overshoot);
  Vector3 o = Vector3::LerpUnclamped(offsets_[i], offsets_[i + 1], f);
  node_->SetLocalRotation(start_ * Quaternion::Euler(o));
}

// ------------------------------------------------------------------ path

bool PathTween::Startup() {
  Vector3 start = Read();
  std::vector<Vector3> points;
  points.reserve(waypoints_.size() + 1);
  points.push_back(start);
  // Relative waypoints are each measured from the start, not from the waypoint before.
  for (const Vector3& w : waypoints_) points.push_back(relative ? start + w : w);
  path_ = TweenPath(std::move(points), options_.type, options_.subdivisions);
  return true;
}

void PathTween::Apply(float t, int increments) {
  Vector3 shift = (path_.Points().back() - path_.Points().front()) * static_cast<float>(increments);
  Vector3 p = path_.PointAtFraction(t) + shift;
  if (options_.local) node_->SetLocalPosition(p);
  else node_->SetPosition(p);
  if (options_.lookAhead < 0) return;
  float f = Mathf::Clamp01(t);
  // The floor keeps the two samples apart when lookAhead is 0.
  float ahead = std::max(options_.lookAhead, 1e-4f);
  Vector3 from = path_.PointAtFraction(f), to = path_.PointAtFraction(f + ahead);
  if ((to - from).SqrMagnitude() < 1e-12f) {
    // At the very end there is nothing ahead: keep the heading of the last stretch.
    from = path_.PointAtFraction(f - ahead);
    to = path_.PointAtFraction(f);
  }
  Vector3 dir = to - from;
  if (dir.SqrMagnitude() < 1e-12f) return;
  Quaternion look = Quaternion::LookRotation(dir, options_.up);
  if (options_.local) node_->SetLocalRotation(look);
  else node_->SetRotation(look);
}

}  // namespace hf::detail
