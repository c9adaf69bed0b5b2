#pragma once
// Sits on the rendering camera's node and makes it follow the live virtual
// camera: position, rotation and field of view (and clip planes). When the live
// camera changes, it blends over the time and curve of the installed blend
// settings (defaultBlend when none are installed). A blend that is interrupted
// starts the next one from wherever the camera is at that moment. The first live
// camera it sees is taken at once. With no live camera the camera stays put.
// Runs in the late step (frame step 6) on scaled time, unless ignoreTimeScale.

#include <memory>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class CameraBrain : public Component {
  HF_COMPONENT(CameraBrain, Component)
  HF_FIELDS(CameraBrain, defaultBlend, customBlends, ignoreTimeScale)

 public:
  /// Used when no blend settings are installed.
  CameraBlendDefinition defaultBlend;
  /// Blend settings; a scene may name the asset ("MainCameraBlends").
  std::shared_ptr<CameraBlendSettings> customBlends;
  bool ignoreTimeScale = false;

  void SetCustomBlends(std::shared_ptr<CameraBlendSettings> settings) { customBlends = std::move(settings); }
  /// The blend that a change between these two virtual cameras would use.
  CameraBlendDefinition BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

  /// The virtual camera followed (or being blended to); null before the first one.
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  /// Seconds into the current blend and its length (both 0 when not blending).
  float BlendElapsed() const { return blending_ ? elapsed_ : 0; }
  float BlendDuration() const { return blending_ ? blend_.time : 0; }

  /// One step of following; the camera director calls it in the late step.
  void Follow(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    CameraLens lens;
  };
  Pose CurrentPose() const;
  static Pose PoseOf(const VirtualCamera& v);
  void Apply(const Pose& p);

  Ptr<VirtualCamera> active_;
  bool hadLive_ = false;  // the first live camera is taken at once
  bool blending_ = false;
  float elapsed_ = 0;
  CameraBlendDefinition blend_;
  Pose from_;
};

}  // namespace hf
