// Triangles of images, fills included. Radial fills are worked out on the unit
// square and then stretched over the rectangle, so a fill amount is a share of
// the sweep whatever the rectangle's proportions.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/DrawList.h"

namespace hf {

namespace {

struct Wedge {
  Vector2 center;  // unit square
  float start;     // degrees, counter-clockwise from +x
  float sweep;     // degrees, signed: negative turns clockwise
};

Wedge RadialWedge(FillMethod method, int origin, float amount, bool clockwise) {
  int o = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial360) {
    static const float starts[4] = {270, 0, 90, 180};  // Bottom, Right, Top, Left
    float s = 360 * amount;
    return {{0.5f, 0.5f}, starts[o], clockwise ? -s : s};
  }
  // Centre of the wedge and the angle of its first edge going counter-clockwise.
  static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  static const float cornerFrom[4] = {0, 270, 180, 90};
  static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
  static const float edgeFrom[4] = {0, 270, 180, 90};
  bool quarter = method == FillMethod::Radial90;
  float span = quarter ? 90.0f : 180.0f;
  Vector2 c = quarter ? corners[o] : edges[o];
  float from = quarter ? cornerFrom[o] : edgeFrom[o];
  float s = span * amount;
  return clockwise ? Wedge{c, from + span, -s} : Wedge{c, from, s};
}

// Where a ray from `c` (inside or on the unit square) at angle `deg` leaves the square.
Vector2 BoundaryHit(Vector2 c, float deg) {
  float a = deg * Mathf::Deg2Rad;
  Vector2 d{std::cos(a), std::sin(a)};
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  t = std::max(t, 0.0f);
  return {Mathf::Clamp01(c.x + d.x * t), Mathf::Clamp01(c.y + d.y * t)};
}

// The filled part as a fan around the wedge's centre, in unit-square points.
std::vector<Vector2> RadialOutline(const Wedge& w) {
  float sweep = std::fabs(w.sweep);
  float dir = w.sweep < 0 ? -1.0f : 1.0f;
  std::vector<std::pair<float, Vector2>> inner;
  static const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (Vector2 k : square) {
    Vector2 v = k - w.center;
    if (v.Magnitude() < 1e-5f) continue;
    float ang = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
    float along = Mathf::Repeat360(dir > 0 ? ang - w.start : w.start - ang);
    if (along > 1e-3f && along < sweep - 1e-3f) inner.emplace_back(along, k);
  }
  std::sort(inner.begin(), inner.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> pts;
  pts.push_back(BoundaryHit(w.center, w.start));
  for (auto& e : inner) pts.push_back(e.second);
  pts.push_back(BoundaryHit(w.center, w.start + w.sweep));
  return pts;
}

}  // namespace

void BuildImageTriangles(const UiRect& rect, const UiRect& uv, bool filled, FillMethod method, int origin,
                         float amount, bool clockwise, const Matrix4& surface, bool flatten,
                         std::vector<UiVertex>& out) {
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  // `u` is a point of the unit square over the rectangle.
  auto emit = [&](Vector2 u) {
    Vector3 p = surface.MultiplyPoint({rect.x + u.x * rect.width, rect.y + u.y * rect.height, 0});
    if (flatten) p.z = 0;
    out.push_back({p, {uv.x + u.x * uv.width, uv.y + u.y * uv.height}});
  };
  auto quad = [&](Vector2 lo, Vector2 hi) {
    emit(lo);
    emit({lo.x, hi.y});
    emit(hi);
    emit(lo);
    emit(hi);
    emit({hi.x, lo.y});
  };
  if (!filled) {
    quad({0, 0}, {1, 1});
    return;
  }
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) quad({1 - amount, 0}, {1, 1});
      else quad({0, 0}, {amount, 1});
      return;
    case FillMethod::Vertical:
      if (origin == 1) quad({0, 1 - amount}, {1, 1});
      else quad({0, 0}, {1, amount});
      return;
    case FillMethod::Radial90:
    case FillMethod::Radial180:
    case FillMethod::Radial360: {
      Wedge w = RadialWedge(method, origin, amount, clockwise);
      std::vector<Vector2> pts = RadialOutline(w);
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        emit(w.center);
        emit(pts[i]);
        emit(pts[i + 1]);
      }
      return;
    }
  }
}

void BuildSlicedTriangles(const UiRect& rect, const UiRect& uv, Vector4 border, Vector4 uvBorder,
                          const Matrix4& surface, bool flatten, std::vector<UiVertex>& out, const UiRect* clip) {
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  float l = std::max(border.x, 0.0f), b = std::max(border.y, 0.0f), r = std::max(border.z, 0.0f),
        t = std::max(border.w, 0.0f);
  float shrink = 1;
  if (l + r > rect.width) shrink = std::min(shrink, rect.width / (l + r));
  if (b + t > rect.height) shrink = std::min(shrink, rect.height / (b + t));
  l *= shrink, b *= shrink, r *= shrink, t *= shrink;
  const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.x + uv.width - uvBorder.z, uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.y + uv.height - uvBorder.w, uv.y + uv.height};
  auto emit = [&](float x, float y, float u, float v) {
    Vector3 p = surface.MultiplyPoint({x, y, 0});
    if (flatten) p.z = 0;
    out.push_back({p, {u, v}});
  };
  // Where `c` falls between a and b, as texture coordinates from ua to ub.
  auto at = [](float c, float a, float b, float ua, float ub) { return ua + (ub - ua) * (c - a) / (b - a); };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // a border that takes the whole side
      float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
      if (clip) {
        x0 = std::max(x0, clip->x), x1 = std::min(x1, clip->x + clip->width);
        y0 = std::max(y0, clip->y), y1 = std::min(y1, clip->y + clip->height);
        if (x1 <= x0 || y1 <= y0) continue;
      }
      float u0 = at(x0, xs[i], xs[i + 1], us[i], us[i + 1]), u1 = at(x1, xs[i], xs[i + 1], us[i], us[i + 1]);
      float v0 = at(y0, ys[j], ys[j + 1], vs[j], vs[j + 1]), v1 = at(y1, ys[j], ys[j + 1], vs[j], vs[j + 1]);
      emit(x0, y0, u0, v0);
      emit(x0, y1, u0, v1);
      emit(x1, y1, u1, v1);
      emit(x0, y0, u0, v0);
      emit(x1, y1, u1, v1);
      emit(x1, y0, u1, v0);
    }
}

}  // namespace hf
