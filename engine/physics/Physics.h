#pragma once
// Scene queries: ray casts against the colliders of the current engine.
//
//   RaycastHit hit;
//   if (Physics::RaycastFromScreen(Input::PointerPosition(), hit) && hit.node->CompareTag("Garbage")) ...
//   if (Physics::Raycast(piece->Position(), Vector3::Down(), hit, 1, 1u << 9)) ...   // drop slots only
//
// A query sees every enabled collider on an active node at its node's current
// pose (moved nodes are picked up before each query). Triggers are hit unless
// the query says QueryTriggers::Ignore, as in common engines. A ray that starts
// inside a box, sphere, capsule or convex hull does not hit it; the triangles of
// a mesh collider are hit from either side.

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace hf {

class Collider;
class Node;
class Rigidbody;

/// Whether a query hits trigger colliders.
enum class QueryTriggers { Collide = 0, Ignore = 1 };

/// The nearest hit of a ray cast.
struct RaycastHit {
  Node* node = nullptr;          ///< the collider's node
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the body the collider moves with, or null
  Vector3 point;                 ///< world space
  Vector3 normal;                ///< unit, world space, facing the ray's origin
  float distance = 0;            ///< from the ray's origin, world units
  /// Texture coordinate on the surface hit; only mesh colliders have one.
  bool hasTextureCoord = false;
  Vector2 textureCoord;
  /// Triangle of the mesh hit (-1 without one) and the barycentric weights of
  /// the hit on its three corners, in index order.
  int triangleIndex = -1;
  Vector3 barycentric;
};

struct Physics {
  /// Every layer.
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Nearest hit along `ray` within `maxDistance` on the layers whose bit is set in `layerMask`.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// The same along the main camera's ray through a screen point (pixels, origin
  /// bottom left); false when there is no main camera.
  static bool RaycastFromScreen(Vector2 screenPoint, RaycastHit& hit, float maxDistance = Infinity,
                                uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// The main camera's ray through a screen point; false when there is no main camera.
  static bool ScreenRay(Vector2 screenPoint, Ray& ray);

  /// World gravity, units/s² (default (0, -9.81, 0)).
  static Vector3 Gravity();
  static void SetGravity(Vector3 g);
};

}  // namespace hf
