#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hf {

float SrgbToLinear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color SrgbToLinear(Color c) { return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a}; }

Color LinearToSrgb(Color c) { return {LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b), c.a}; }

SurfaceLook LookOf(const Material& m) {
  bool seeThrough = m.color.a < 0.999f;
  switch (m.look) {
    case MaterialLook::Lit: return {true, seeThrough, !seeThrough};
    case MaterialLook::Unlit: return {false, seeThrough, false};
    case MaterialLook::Transparent: return {false, true, false};
  }
  return {};
}

namespace {

// Coarse steps keep the view still while props move about inside the room.
constexpr float kBoxStep = 0.25f;
constexpr float kExtentStep = 0.25f;
// Room in front of the box along the light, for casters that touch its edge.
constexpr float kDepthMargin = 0.5f;

float RoundTo(float v, float step) { return std::round(v / step) * step; }

}  // namespace

ShadowView FitShadowView(Vector3 lightDir, Vector3 lo, Vector3 hi, int mapSize) {
  Vector3 f = lightDir.Magnitude() > 1e-6f ? lightDir.Normalized() : Vector3::Down();
  Vector3 reference = std::fabs(f.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  Vector3 r = Vector3::Cross(reference, f).Normalized();
  Vector3 u = Vector3::Cross(f, r);

  // The box grows to whole steps, so a prop moving inside it changes nothing.
  for (int k = 0; k < 3; ++k) {
    float a = std::min(lo[k], hi[k]), b = std::max(lo[k], hi[k]);
    lo[k] = std::floor(a / kBoxStep) * kBoxStep;
    hi[k] = std::ceil(b / kBoxStep) * kBoxStep;
    if (hi[k] - lo[k] < kBoxStep) hi[k] = lo[k] + kBoxStep;
  }
  // The box's corners seen along the light: that outline is what the map must hold.
  Vector3 mid = (lo + hi) * 0.5f;
  float ex = 0, ey = 0, ez = 0;
  for (int i = 0; i < 8; ++i) {
    Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vector3 d = p - mid;
    ex = std::max(ex, std::fabs(Vector3::Dot(d, r)));
    ey = std::max(ey, std::fabs(Vector3::Dot(d, u)));
    ez = std::max(ez, std::fabs(Vector3::Dot(d, f)));
  }
  int size = std::max(1, mapSize);
  // One texel of margin on each side, for the filter's reach past the outline.
  float halfW = std::ceil(ex / kExtentStep) * kExtentStep, halfH = std::ceil(ey / kExtentStep) * kExtentStep;
  halfW += 2 * halfW / static_cast<float>(size);
  halfH += 2 * halfH / static_cast<float>(size);
  float texelW = 2 * halfW / static_cast<float>(size), texelH = 2 * halfH / static_cast<float>(size);
  // The map's texel grid stays put in the world, whatever the box: edges do not crawl.
  float x = RoundTo(Vector3::Dot(r, mid), texelW), y = RoundTo(Vector3::Dot(u, mid), texelH);
  float depth = ez + kDepthMargin;
  Vector3 eye = r * x + u * y + f * (Vector3::Dot(f, mid) - depth);

  // Rows are the light's axes; forward negated so the view looks down -Z, as a camera's does.
  Matrix4 view;
  const Vector3 rows[3] = {r, u, -f};
  for (int i = 0; i < 3; ++i) {
    view.m[0][i] = rows[i].x;
    view.m[1][i] = rows[i].y;
    view.m[2][i] = rows[i].z;
    view.m[3][i] = -Vector3::Dot(rows[i], eye);
  }
  Matrix4 proj = Matrix4::Orthographic(-halfW, halfW, -halfH, halfH, 0, 2 * depth);

  ShadowView v;
  v.viewProj = proj * view;
  v.texelWorld = std::max(texelW, texelH);
  v.centre = mid;
  v.halfExtent = {halfW, halfH, depth};
  return v;
}

std::vector<size_t> FarToNear(const std::vector<Vector3>& centres, Vector3 eye) {
  std::vector<float> distance(centres.size());
  for (size_t i = 0; i < centres.size(); ++i) distance[i] = Vector3::Distance(centres[i], eye);
  std::vector<size_t> order(centres.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance[a] > distance[b]; });
  return order;
}

}  // namespace hf
