#pragma once
// What a tween drives: a value through a getter and setter, a node's rotation,
// a rotation shake, or a node moving along waypoints. Internal to the tween
// area; Tweens (Tween.h) makes them.

#include <functional>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPath.h"

namespace hf::detail {

/// Arithmetic a tweened value needs.
template <class T>
struct ValueOps {
  static T Add(const T& a, const T& b) { return a + b; }
  static T Sub(const T& a, const T& b) { return a - b; }
  static T Scale(const T& a, float s) { return a * s; }
};
template <>
struct ValueOps<Color> {
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

/// A float, Vector2, Vector3 or Color read and written through functions.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  bool Startup() override {
    if (!get_ || !set_) return false;
    start_ = get_();
    T end = relative ? ValueOps<T>::Add(start_, to_) : to_;
    change_ = ValueOps<T>::Sub(end, start_);
    return true;
  }
  void Apply(float t, int increments) override {
    set_(ValueOps<T>::Add(start_, ValueOps<T>::Scale(change_, t + static_cast<float>(increments))));
  }
  bool Hot(HotWrite& out) const override {
    out.kind = HotWrite::Kind::Value;
    return true;
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T to_;
  T start_{};
  T change_{};
};

/// The opacity of a canvas group, image or label, set on it directly.
class AlphaTween final : public TweenCore {
 public:
  AlphaTween(AlphaTarget* target, float to) : target_(target), to_(to) {}

 protected:
  bool Startup() override {
    start_ = target_->GetAlpha();
    change_ = (relative ? start_ + to_ : to_) - start_;
    return true;
  }
  void Apply(float t, int increments) override { target_->SetAlpha(start_ + change_ * (t + static_cast<float>(increments))); }
  bool Hot(HotWrite& out) const override {
    out.kind = HotWrite::Kind::Alpha;
    out.target = target_;
    out.start.x = start_;
    out.change.x = change_;
    return true;
  }

 private:
  AlphaTarget* target_;  // alive while the guard holds, when it is an Object
  float to_;
  float start_ = 0;
  float change_ = 0;
};

/// A node's local position, world position or local scale, or one axis of a
/// position, written straight to the node: the common moves pay for no function calls.
class NodeVectorTween final : public TweenCore {
 public:
  enum class What : uint8_t { LocalPosition, Position, LocalScale };
  /// `axis` 0..2 drives that axis only (from `to.x`); -1 drives all three.
  NodeVectorTween(Node* node, What what, int axis, Vector3 to) : node_(node), what_(what), axis_(axis), to_(to) {}

 protected:
  bool Startup() override {
    Vector3 v = Read();
    if (axis_ < 0) {
      start_ = v;
      change_ = (relative ? v + to_ : to_) - v;
    } else {
      start_.x = v[axis_];
      change_.x = (relative ? start_.x + to_.x : to_.x) - start_.x;
    }
    return true;
  }
  void Apply(float t, int increments) override {
    const float s = t + static_cast<float>(increments);
    if (axis_ < 0) {
      Write(start_ + change_ * s);
      return;
    }
    Vector3 v = Read();
    v[axis_] = start_.x + change_.x * s;
    Write(v);
  }
  bool Hot(HotWrite& out) const override {
    using K = HotWrite::Kind;
    const bool all = axis_ < 0;
    switch (what_) {
      case What::LocalPosition: out.kind = all ? K::LocalPosition : K::LocalPositionAxis; break;
      case What::Position: out.kind = all ? K::Position : K::PositionAxis; break;
      case What::LocalScale:
        if (!all) return false;
        out.kind = K::LocalScale;
        break;
    }
    out.axis = static_cast<int8_t>(axis_);
    out.target = node_;
    out.start = start_;
    out.change = change_;
    return true;
  }

 private:
  Vector3 Read() const {
    switch (what_) {
      case What::LocalPosition: return node_->LocalPosition();
      case What::Position: return node_->Position();
      case What::LocalScale: break;
    }
    return node_->LocalScale();
  }
  void Write(Vector3 v) {
    switch (what_) {
      case What::LocalPosition: node_->SetLocalPosition(v); return;
      case What::Position: node_->SetPosition(v); return;
      case What::LocalScale: node_->SetLocalScale(v); return;
    }
  }

  Node* node_;  // alive while the guard holds
  What what_;
  int axis_;
  Vector3 to_;
  Vector3 start_{};
  Vector3 change_{};
};

/// A node's world or local rotation, turned in one of the RotateMode ways.
class RotationTween final : public TweenCore {
 public:
  RotationTween(Node* node, bool local, Vector3 euler, RotateMode mode)
      : node_(node), local_(local), euler_(euler), mode_(mode) {}
  // Public so that the manager's loop calls it directly.
  void Apply(float t, int increments) override;
  bool Hot(HotWrite& out) const override {
    out.kind = HotWrite::Kind::Rotation;
    return true;
  }

 protected:
  bool Startup() override;

 private:
  Quaternion Read() const { return local_ ? node_->LocalRotation() : node_->Rotation(); }
  void Write(Quaternion q) {
    if (local_) node_->SetLocalRotation(q);
    else node_->SetRotation(q);
  }

  Node* node_;  // alive while the guard holds
  bool local_;
  Vector3 euler_;
  RotateMode mode_;
  Quaternion start_;
  Quaternion end_;
  Vector3 startEuler_;
  Vector3 endEuler_;
};

/// Shakes a node's local rotation about where it stood and brings it back exactly there.
class ShakeTween final : public TweenCore {
 public:
  /// `offsets` are the Euler offsets of the swings, the first and last zero.
  ShakeTween(Node* node, std::vector<Vector3> offsets) : node_(node), offsets_(std::move(offsets)) {
    easesItself_ = true;
  }
  // Public so that the manager's loop calls it directly.
  void Apply(float t, int increments) override;
  bool Hot(HotWrite& out) const override {
    out.kind = HotWrite::Kind::Shake;
    return true;
  }

 protected:
  bool Startup() override {
    start_ = node_->LocalRotation();
    return true;
  }

 private:
  Node* node_;
  std::vector<Vector3> offsets_;
  Quaternion start_;
};

/// Moves a node along waypoints, starting from where it stands.
class PathTween final : public TweenCore {
 public:
  PathTween(Node* node, std::vector<Vector3> waypoints, PathOptions options)
      : node_(node), waypoints_(std::move(waypoints)), options_(options) {}
  const TweenPath& Path() const { return path_; }

 protected:
  bool Startup() override;
  void Apply(float t, int increments) override;

 private:
  Vector3 Read() const { return options_.local ? node_->LocalPosition() : node_->Position(); }

  Node* node_;
  std::vector<Vector3> waypoints_;
  PathOptions options_;
  TweenPath path_;
};

}  // namespace hf::detail
