#pragma once
// A virtual camera: a pose (its node's) and a lens that the rendering camera's
// CameraBrain follows. The live one is the enabled virtual camera on an active
// node with the highest priority; on equal priority, the one activated last.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

struct CameraLens {
  float fieldOfView = 60;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  HF_RECORD(CameraLens, fieldOfView, nearClipPlane, farClipPlane)
};

class VirtualCamera : public Component {
  HF_COMPONENT(VirtualCamera, Component)
  HF_FIELDS(VirtualCamera, priority, lens)

 public:
  int priority = 10;
  CameraLens lens;

  float FieldOfView() const { return lens.fieldOfView; }
  void SetFieldOfView(float degrees) { lens.fieldOfView = degrees; }

  /// The live virtual camera of the current engine, or null.
  static VirtualCamera* Live();
  bool IsLive() const { return Live() == this; }
  /// Grows each time a virtual camera is enabled; breaks priority ties.
  uint64_t ActivationStamp() const { return activationStamp_; }

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraDirector;
  uint64_t activationStamp_ = 0;
};

}  // namespace hf
