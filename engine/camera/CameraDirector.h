#pragma once
// Keeps the current engine's virtual cameras and camera brains, picks the live
// virtual camera and steps the brains in the late step. Runs after the other
// services' late steps (animation moves camera nodes there first).

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace hf {

class VirtualCamera;
class CameraBrain;

class CameraDirector : public EngineService {
 public:
  /// The current engine's director, added on first use.
  static CameraDirector& Get();
  /// The current engine's director, or null.
  static CameraDirector* Find();

  /// Highest priority, then the latest activation; null when none is active.
  VirtualCamera* Live() const;
  /// Enabled virtual cameras on active nodes, in activation order.
  const std::vector<VirtualCamera*>& VirtualCameras() const { return cameras_; }

  void Add(VirtualCamera* v);
  void Remove(VirtualCamera* v);
  void Add(CameraBrain* b);
  void Remove(CameraBrain* b);

  void LateStep(float dt, float unscaledDt) override;
  int ServiceOrder() const override { return 100; }

 private:
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  uint64_t nextStamp_ = 0;
};

}  // namespace hf
