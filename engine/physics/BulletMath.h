#pragma once
// Our vectors and rotations to Bullet's and back, and the pose tests the sync uses.
// Private to the physics area: only its sources see Bullet.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Math.h"

namespace hf {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform Bt(Vector3 p, Quaternion r) { return btTransform(ToBt(r), ToBt(p)); }

inline bool IsIdentity(const btTransform& t) {
  btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(float(q.w())) - 1) < 1e-7f;
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

}  // namespace hf
