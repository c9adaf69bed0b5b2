/*
 * Keeps a virtual camera listed with the director while it is enabled, and reports lens values
 * outside their allowed ranges.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraDirector.h"
#include "engine/data/Validation.h"

namespace hf {

HF_REGISTER_COMPONENT(VirtualCamera)

VirtualCamera* VirtualCamera::Live() {
  CameraDirector* d = CameraDirector::Find();
  return d ? d->Live() : nullptr;
}

void VirtualCamera::Validate(ValidationReport& report) const {
  // Negating the whole range test also catches NaN, which fails both comparisons. The limits 0 and
  // 180 themselves are faults too.
  if (!(lens.fieldOfView > 0 && lens.fieldOfView < 180))
    report.Fault(GetNode(), "VirtualCamera lens fieldOfView must be between 0 and 180 degrees, found " +
                                std::to_string(lens.fieldOfView));
  if (!(lens.nearClipPlane > 0) || !(lens.farClipPlane > lens.nearClipPlane))
    report.Fault(GetNode(), "VirtualCamera lens clip planes must satisfy 0 < near < far");
}

void VirtualCamera::OnEnable() { CameraDirector::Get().Add(this); }

void VirtualCamera::OnDisable() {
  if (auto* d = CameraDirector::Find()) d->Remove(this);
}

}  // namespace hf
