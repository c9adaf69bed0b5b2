/*
 * Provides the value types the rest of the engine computes with; apart from the constants they
 * share no state, and most operations return a new value. Angles enter in degrees and become
 * quaternions through half-angle sines and cosines. Quaternions combine by multiplication, rotate
 * vectors directly, or go with a translation and a scale into a matrix. Rotation code relies on
 * unit-length quaternions, so values built from raw components should pass through Normalized
 * first. Plain interpolation limits t to [0, 1], while the Unclamped forms extrapolate.
 */
#pragma once
// Vectors, quaternions, colours and matrices shared by every layer.
//
// Coordinates: +Y up, +Z forward, +X right. Euler angles are in degrees and are
// applied Z first, then X, then Y; reading them back gives values in [0, 360).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iosfwd>

namespace hf {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// The upper bound is applied last, so it wins if lo exceeds hi. A NaN in v fails both comparisons
// and comes back as NaN.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float deg) {
  // fmod keeps the sign of its input, so -450 gives -90 here and the next step lifts it to 270.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float; this turns it into
  // 0 and keeps the upper bound exclusive.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
/// Shortest signed difference b - a in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  // From 350 to 10 the raw difference -340 wraps to 20. From 10 to 350 it is 340, which the next
  // line turns into -20. Exactly 180 stays positive.
  float d = Repeat360(b - a);
  return d > 180.0f ? d - 360.0f : d;
}
// The tolerance is absolute, not relative. From 128 upwards neighbouring floats lie more than 1e-5
// apart, so the default then accepts only equal values; pass a larger eps for big coordinates.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison without tolerance. Node's position and scale setters use it to skip unchanged
  // values, so even a rounding-sized difference counts as a move.
  constexpr bool operator==(const Vector3&) const = default;
  // Indices are not checked: anything other than 0 or 1 selects z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A vector too short to have a meaningful direction becomes zero instead of dividing by almost
  // nothing, so callers that need a unit vector must handle the zero result.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-9f ? *this / m : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign. With these axes Cross(Right, Up) is Forward: z = 1 * 1
  // - 0 * 0 = 1.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static float Angle(Vector3 a, Vector3 b) {
    // One square root of the product gives both lengths multiplied together, so neither input has
    // to be unit length.
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-12f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that. For (1, 0, 0) and (0, 2, 0) the ratio is 0 / 2, which gives 90 degrees.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// A half-line; `direction` is kept unit length.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  // Normalising here makes GetPoint's argument a true distance: with d = (0, 0, 5), GetPoint(2)
  // lies 2 units from the origin, not 10.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Vector4 {
  // w starts at 0, which makes Matrix4::Multiply leave out the translation column; a point needs w
  // = 1.
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  // w = 1 makes the default value the identity rotation; four zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // The axis may have any length but must not be zero, since only the cosine term would remain. A
  // quaternion stores half the angle: 90 degrees about Up gives h = 45 degrees and roughly (0,
  // 0.707, 0, 0.707).
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  /// Rotation that applies Z, then X, then Y (degrees).
  static Quaternion Euler(Vector3 deg) {
    // The rightmost factor acts first, so this order must not change. Euler(90, 90, 0) turns
    // Forward to Down by X, and Y then leaves it there; applying Y first would end at Right.
    return AngleAxis(deg.y, Vector3::Up()) * AngleAxis(deg.x, Vector3::Right()) *
           AngleAxis(deg.z, Vector3::Forward());
  }
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  /// Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  /// Rotation whose forward axis is `forward` and whose up axis leans toward `up`.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // a * b rotates by b first and then by a, so swapping the operands generally gives a different
  // rotation.
  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates with two cross products instead of building a matrix, which is correct only for a unit
  // quaternion. For 90 degrees about Up and v = Forward, t is about (1.414, 0, 0), t * w adds (1,
  // 0, 0) and the last term adds (0, 0, -1), leaving Right.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // This is the conjugate, which equals the inverse only at unit length; normalise first if the
  // length may have drifted.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
  }
  /// Angle in degrees between two rotations (0..180).
  static float Angle(Quaternion a, Quaternion b) {
    // q and -q describe the same rotation, so the sign of the dot product is dropped; otherwise
    // equal rotations could appear 360 degrees apart. Identity against 90 degrees about Up gives
    // 0.707, hence 2 * 45 = 90.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Spherical interpolation the shortest way.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Multiplies channel by channel, alpha included and without clamping, so White leaves the other
  // colour unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Column-major 4x4 matrix (m[col][row]) as OpenGL expects it.
struct Matrix4 {
  // The initialiser is the identity, which is why Identity() can return {}. Each inner group is a
  // column, so translation sits in m[3][0], m[3][1] and m[3][2].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4 Identity() { return {}; }
  static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  Matrix4 operator*(const Matrix4& o) const;
  // Inline: the physics write-back and the renderer transform points by the thousand.
  Vector3 MultiplyPoint(Vector3 p) const {  ///< affine transform of a point
    // w = 1 brings in the translation. The resulting w is dropped, so a perspective matrix needs
    // MultiplyPointProjective instead.
    Vector4 r = Multiply({p.x, p.y, p.z, 1});
    return {r.x, r.y, r.z};
  }
  Vector3 MultiplyPointProjective(Vector3 p) const;  ///< with the perspective divide
  Vector3 MultiplyVector(Vector3 v) const;       ///< ignores translation
  // Each result component takes one row across all four columns. With a pure translation of 5
  // along x, the point (1, 2, 3, 1) gives x = 1 * 1 + 5 * 1 = 6.
  Vector4 Multiply(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
  }
  Matrix4 Inverse() const;
  // Points at 16 floats, column after column, inside this matrix; it must not be kept beyond the
  // matrix's lifetime.
  const float* Data() const { return &m[0][0]; }
};

// Readable values in logs and in test failures ("(1, 2, 3)" rather than raw bytes).
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace hf
