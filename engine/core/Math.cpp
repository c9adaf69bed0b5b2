/*
 * Works out rotations, transforms and projections, and prints the math types as text. Quaternions
 * are built from directions, blended or read back as angles; TRS turns a pose into a Matrix4,
 * which the product, the inverse and the point and vector transforms then work on. Matrices are
 * stored as m[column][row] and multiply column vectors. Several degenerate inputs get a fallback
 * value instead of an error.
 */
#include "engine/core/Math.h"

#include <ostream>

namespace hf {

// Reads the angles off the matrix entries: m12 is -sin(pitch), and the other two come from atan2
// ratios in which cos(pitch) cancels. A 90 degree turn about y gives m02 = 1 and m22 = 0, so yaw
// is 90.
Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix of R = Ry * Rx * Rz; m[row][col].
  Quaternion q = Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m00 = 1 - 2 * (yy + zz), m02 = 2 * (xz + wy);
  float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
  float m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
  // Rounding can push the value just past 1, where asin returns NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // Beyond about 89.7 degrees of pitch cos(pitch) nears 0, and both atan2 calls would work on
  // rounding noise.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: yaw and roll share an axis, so fold everything into yaw.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
          Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Looking straight along `up`: any right axis perpendicular to forward will do.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
    // Turns the helper axis back into a right axis: for forward (0,1,0) the first cross gives
    // (0,0,1) and this one (1,0,0).
    r = Vector3::Cross(f, r);
  }
  r = r.Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns are the rotated axes: right, up, forward.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves for a component that is large here, because s is four times that component
  // and divides the others. A half turn about y has trace -1 and m11 = 1, so the third branch gets
  // s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have a zero cross product, so any axis perpendicular to a serves; Up steps in
  // when a lies along x.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product with 1 + cos as w points at the half angle once normalized: x to y gives
  // (0,0,1,1), a 90 degree turn about z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) nears 0 for close rotations and would spoil the division below, so these are blended
  // linearly. t is not clamped on either path.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Scales first, then rotates, then moves: the first three columns are the scaled axes after
// rotation, the last is the translation.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4 o;
  Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
  o.m[0][0] = cx.x; o.m[0][1] = cx.y; o.m[0][2] = cx.z; o.m[0][3] = 0;
  o.m[1][0] = cy.x; o.m[1][1] = cy.y; o.m[1][2] = cy.z; o.m[1][3] = 0;
  o.m[2][0] = cz.x; o.m[2][1] = cz.y; o.m[2][2] = cz.z; o.m[2][3] = 0;
  o.m[3][0] = t.x;  o.m[3][1] = t.y;  o.m[3][2] = t.z;  o.m[3][3] = 1;
  return o;
}

Matrix4 Matrix4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4 o;
  float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // m[3][3] must be 0 here, so that w becomes -z alone.
  for (auto& col : o.m) for (float& v : col) v = 0;
  o.m[0][0] = c / aspect;
  o.m[1][1] = c;
  // The camera looks down -z; after the divide by w, z = -n lands on -1 and z = -f on 1.
  o.m[2][2] = -(f + n) / (f - n);
  o.m[2][3] = -1;
  o.m[3][2] = -2 * f * n / (f - n);
  return o;
}

// Sets only the scale and offset entries, so it relies on a new Matrix4 being the identity. With l
// = 0 and r = 1080, x = 540 maps to 0.
Matrix4 Matrix4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4 o;
  o.m[0][0] = 2 / (r - l);
  o.m[1][1] = 2 / (t - b);
  o.m[2][2] = -2 / (f - n);
  o.m[3][0] = -(r + l) / (r - l);
  o.m[3][1] = -(t + b) / (t - b);
  o.m[3][2] = -(f + n) / (f - n);
  return o;
}

// The product applies b first, then this matrix.
Matrix4 Matrix4::operator*(const Matrix4& b) const {
  Matrix4 o;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * b.m[c][k];
      o.m[c][r] = s;
    }
  return o;
}

Vector3 Matrix4::MultiplyPointProjective(Vector3 p) const {
  Vector4 r = Multiply({p.x, p.y, p.z, 1});
  // Keeps a point with w near 0 from dividing by zero; it comes out very large instead.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
  return {r.x / w, r.y / w, r.z / w};
}

// With w = 0 the translation column drops out.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  Vector4 r = Multiply({v.x, v.y, v.z, 0});
  return {r.x, r.y, r.z};
}

// Cofactor method: inv holds the adjugate, and its first column entries combined with a[0] to a[3]
// give the determinant.
Matrix4 Matrix4::Inverse() const {
  const float* a = Data();
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4 o;
  // A singular matrix returns o as constructed, with no signal to the caller. The test is
  // absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as singular.
  if (std::fabs(det) < 1e-20f) return o;
  float id = 1.0f / det;
  float* d = &o.m[0][0];
  for (int i = 0; i < 16; ++i) d[i] = inv[i] * id;
  return o;
}

// These use the stream's own precision, six significant digits by default, so the text may not
// reproduce the exact floats.
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "(r " << c.r << ", g " << c.g << ", b " << c.b << ", a " << c.a << ')';
}

}  // namespace hf
