/*
 * Casts a ray from the room camera to the centre of each task's tap box and compares entry
 * distances to find colliders in the way. Check gathers the enabled colliders once, then calls
 * RayEntry for the tap box and for the others, so both sides of the comparison use the same shape
 * tests. The direction of the same line, as yaw and downward angle, is then held against the range
 * the camera can show. Results go only to the report; the scene is left unchanged.
 */
#include "game/flow/TaskReach.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshRaycast.h"
#include "game/flow/GameManager.h"

namespace TaskReach {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// Slab test in the shape's own frame: the ray's points map linearly, so the
// parameter found there is the world distance along the (unit) world ray.
float BoxEntry(const hf::Node& node, hf::Vector3 center, hf::Vector3 size, const hf::Ray& ray) {
  hf::Matrix4 toLocal = node.WorldToLocalMatrix();
  hf::Vector3 o = toLocal.MultiplyPoint(ray.origin);
  hf::Vector3 d = toLocal.MultiplyPoint(ray.origin + ray.direction) - o;
  // Starting at 0 makes a box behind the origin a miss and gives 0 when the origin is inside.
  float lo = 0, hi = kInf;
  const float oc[3] = {o.x - center.x, o.y - center.y, o.z - center.z};
  const float dc[3] = {d.x, d.y, d.z};
  const float half[3] = {std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of faces would divide by zero; it misses if it runs outside
    // them, otherwise this axis sets no limit.
    if (std::fabs(dc[a]) < 1e-9f) {
      if (std::fabs(oc[a]) > half[a]) return kInf;
      continue;
    }
    // With half 1, offset -5 and direction 1, the ray enters at 4 and leaves at 6. The box is hit
    // only where the intervals of all three axes overlap.
    float t0 = (-half[a] - oc[a]) / dc[a], t1 = (half[a] - oc[a]) / dc[a];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return kInf;
  }
  return lo;
}
}  // namespace

float RayEntry(const hf::Collider& collider, const hf::Ray& ray) {
  const hf::Node& node = *collider.GetNode();
  if (auto* box = dynamic_cast<const hf::BoxCollider*>(&collider)) return BoxEntry(node, box->center, box->size, ray);
  if (auto* sphere = dynamic_cast<const hf::SphereCollider*>(&collider)) {
    hf::Vector3 s = node.LossyScale();
    // The largest axis scale sets the radius, so a sphere stays round under uneven scale.
    float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    hf::Vector3 oc = ray.origin - collider.WorldCenter();
    // Solves t² + 2bt + c = 0, which needs a unit direction. From 5 away, aimed at the centre with
    // radius 1: b = -5, c = 24, disc = 1, entry at 4.
    float b = hf::Vector3::Dot(oc, ray.direction), c = hf::Vector3::Dot(oc, oc) - r * r;
    float disc = b * b - c;
    if (disc < 0) return kInf;
    float t = -b - std::sqrt(disc);
    // A negative near root with a non-negative far one means the origin is inside, which counts as
    // entry at 0.
    return t >= 0 ? t : (-b + std::sqrt(disc) >= 0 ? 0 : kInf);
  }
  if (auto* capsule = dynamic_cast<const hf::CapsuleCollider*>(&collider)) {
    hf::Vector3 size{capsule->radius * 2, capsule->radius * 2, capsule->radius * 2};
    // A height below the diameter still leaves a full sphere, so the box is never shorter than
    // that.
    float length = std::max(capsule->height, capsule->radius * 2);
    (capsule->direction == 0 ? size.x : capsule->direction == 2 ? size.z : size.y) = length;
    return BoxEntry(node, capsule->center, size, ray);
  }
  if (auto* mesh = dynamic_cast<const hf::MeshCollider*>(&collider)) {
    auto m = mesh->SharedMesh();
    hf::MeshRayHit hit;
    if (m && hf::RaycastMesh(*m, node.LocalToWorldMatrix(), ray, kInf, hit)) return hit.distance;
  }
  // A mesh collider without a mesh and any other collider kind count as a miss, so they never
  // block a task.
  return kInf;
}

namespace {
// Half the horizontal field of a 60° portrait (9:16) view, less a margin for the task's width.
constexpr float kHalfYawSeen = 15;
constexpr float kHalfPitchSeen = 27;

// Brings an angle into -180 up to but not including 180: 350 becomes -10, and 180 becomes -180.
float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360;
  return degrees - 180;
}
}  // namespace

void Check(const GameManager& game, hf::ValidationReport& report) {
  const hf::Node* camera = game.mainCamera.Get();
  const hf::Node* level = game.levelParent.Get();
  const hf::Scene* scene = game.GetNode()->GetScene();
  if (!camera || !level || !scene) return;
  std::vector<hf::Collider*> colliders;
  for (int r = 0; r < scene->RootCount(); ++r)
    for (hf::Collider* c : scene->GetRoot(r)->GetComponentsInChildren<hf::Collider>(false))
      if (c->Enabled()) colliders.push_back(c);
  const hf::Vector3 eye = camera->Position();
  const float pitch = Wrap180(camera->EulerAngles().x);
  // The rest view, and every yaw a swipe can reach.
  const float rest = Wrap180(camera->EulerAngles().y);
  // Limits may be given as 0..360, so they are wrapped before comparing: a minimum of 330 with
  // rest 0 gives -30, less 15 is -45.
  const float lowYaw = std::min(rest, Wrap180(game.minRotate)) - kHalfYawSeen;
  const float highYaw = std::max(rest, Wrap180(game.maxRotate)) + kHalfYawSeen;
  for (int i = 0; i < level->ChildCount(); ++i) {
    hf::Node* task = level->GetChild(i);
    auto* tap = task->GetComponent<hf::BoxCollider>();
    if (!task->ActiveSelf() || !tap || !tap->Enabled()) continue;
    hf::Vector3 to = tap->WorldCenter() - eye;
    hf::Ray ray(eye, to);
    float own = RayEntry(*tap, ray);
    for (hf::Collider* c : colliders) {
      if (c == tap) continue;
      float t = RayEntry(*c, ray);
      // The small tolerance keeps a surface level with the tap box from counting as in front of
      // it.
      if (t + 1e-3f < own) {
        report.Fault(task, "the tap on this task would land on \"" + c->GetNode()->Path() +
                               "\", which lies in front of it seen from the room camera");
        // One blocker is enough; it is the first in list order, not necessarily the nearest.
        break;
      }
    }
    float yaw = Wrap180(std::atan2(to.x, to.z) * hf::Mathf::Rad2Deg);
    // Positive is below the eye, the same sense as the camera's pitch. A task 1 down and 1 ahead
    // lies at 45°, which a pitch of 20 still shows, being 25 away.
    float down = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * hf::Mathf::Rad2Deg;
    bool yawSeen = yaw >= lowYaw && yaw <= highYaw;
    if (!yawSeen || std::fabs(down - pitch) > kHalfPitchSeen)
      report.Fault(task, "no turn of the room brings this task into view (it lies at yaw " +
                             std::to_string(int(std::lround(yaw))) + "°, " + std::to_string(int(std::lround(down))) +
                             "° down)");
  }
}

}  // namespace TaskReach
