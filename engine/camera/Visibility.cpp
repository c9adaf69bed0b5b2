#include "engine/camera/Visibility.h"

namespace hf {

bool BoxOutsideView(const Matrix4& clipFromBox, Vector3 lo, Vector3 hi) {
  // A side of the clip volume with every corner beyond it: -w <= x, y, z <= w.
  int outside[6] = {};
  for (int i = 0; i < 8; ++i) {
    Vector4 p = clipFromBox.Multiply({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1});
    outside[0] += p.x < -p.w;
    outside[1] += p.x > p.w;
    outside[2] += p.y < -p.w;
    outside[3] += p.y > p.w;
    outside[4] += p.z < -p.w;
    outside[5] += p.z > p.w;
  }
  for (int n : outside)
    if (n == 8) return true;
  return false;
}

}  // namespace hf
