/*
 * Forwards scene queries and gravity to the current engine's physics world; screen queries first
 * become a ray through the main camera. Queries and gravity reads never create a world, but
 * setting gravity does, so the value has somewhere to stay.
 */
#include "engine/physics/Physics.h"

#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsWorld.h"

namespace hf {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Find();
  // Without a world the answer is a miss, and `hit` keeps its old contents.
  return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::ScreenRay(Vector2 screenPoint, Ray& ray) {
  Camera* cam = Camera::Main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(screenPoint);
  return true;
}

bool Physics::RaycastFromScreen(Vector2 screenPoint, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                                QueryTriggers triggers) {
  Ray ray;
  return ScreenRay(screenPoint, ray) && Raycast(ray, hit, maxDistance, layerMask, triggers);
}

Vector3 Physics::Gravity() {
  PhysicsWorld* w = PhysicsWorld::Find();
  // The same value a new world starts with, so creating one later changes nothing.
  return w ? w->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) { PhysicsWorld::Get().SetGravity(g); }

}  // namespace hf
