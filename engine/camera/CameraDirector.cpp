/*
 * Holds raw pointers to the enabled virtual cameras and brains, which add and remove themselves in
 * OnEnable and OnDisable, and steps the brains late in the frame. The live camera is not cached:
 * Live scans the list on every call, so a changed priority counts at once.
 */
#include "engine/camera/CameraDirector.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace hf {

CameraDirector& CameraDirector::Get() {
  Engine& e = Engine::Current();
  if (auto* d = e.GetService<CameraDirector>()) return *d;
  return *e.AddService(std::make_unique<CameraDirector>());
}

CameraDirector* CameraDirector::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<CameraDirector>() : nullptr;
}

VirtualCamera* CameraDirector::Live() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : cameras_)
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationStamp_ > best->activationStamp_))
      best = v;
  return best;
}

void CameraDirector::Add(VirtualCamera* v) {
  // Stamped even if the camera is already listed, so the latest Add wins a tie: of two cameras at
  // priority 10 with stamps 1 and 2, the second is live.
  v->activationStamp_ = ++nextStamp_;
  if (std::find(cameras_.begin(), cameras_.end(), v) == cameras_.end()) cameras_.push_back(v);
}

void CameraDirector::Remove(VirtualCamera* v) { std::erase(cameras_, v); }

void CameraDirector::Add(CameraBrain* b) {
  if (std::find(brains_.begin(), brains_.end(), b) == brains_.end()) brains_.push_back(b);
}

void CameraDirector::Remove(CameraBrain* b) { std::erase(brains_, b); }

void CameraDirector::LateStep(float dt, float unscaledDt) {
  // A brain's step may not remove another, but copy anyway and re-check.
  std::vector<CameraBrain*> brains = brains_;
  for (CameraBrain* b : brains)
    if (std::find(brains_.begin(), brains_.end(), b) != brains_.end()) b->Follow(b->ignoreTimeScale ? unscaledDt : dt);
}

}  // namespace hf
