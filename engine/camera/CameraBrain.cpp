/*
 * Moves the rendering camera's node and lens after the live virtual camera, one step per Follow
 * call. On a change of live camera, Follow either cuts or stores the present pose in from_ and
 * restarts elapsed_. The target pose is read afresh in each call, so a blend also tracks a target
 * that is moving.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Node.h"

namespace hf {

HF_REGISTER_COMPONENT(CameraBrain)

CameraBlendDefinition CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
  // A camera that has gone away has no name: only "*" entries can match it.
  std::string fromName = from ? from->GetNode()->Name() : std::string();
  std::string toName = to ? to->GetNode()->Name() : std::string();
  if (customBlends) return customBlends->Find(fromName, toName);
  return defaultBlend;
}

CameraBrain::Pose CameraBrain::CurrentPose() const {
  // The empty lens keeps the CameraLens defaults when there is neither a Camera component nor an
  // active virtual camera to take it from.
  Pose p{GetNode()->Position(), GetNode()->Rotation(), {}};
  if (const Camera* c = GetComponent<Camera>()) {
    p.lens.fieldOfView = c->fieldOfView;
    p.lens.nearClipPlane = c->nearClipPlane;
    p.lens.farClipPlane = c->farClipPlane;
  } else if (const VirtualCamera* v = active_.Get()) {
    p.lens = v->lens;
  }
  return p;
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& v) {
  return {v.GetNode()->Position(), v.GetNode()->Rotation(), v.lens};
}

void CameraBrain::Apply(const Pose& p) {
  GetNode()->SetPosition(p.position);
  GetNode()->SetRotation(p.rotation);
  if (Camera* c = GetComponent<Camera>()) {
    c->fieldOfView = p.lens.fieldOfView;
    c->nearClipPlane = p.lens.nearClipPlane;
    c->farClipPlane = p.lens.farClipPlane;
  }
}

void CameraBrain::Follow(float deltaTime) {
  VirtualCamera* live = VirtualCamera::Live();
  if (!live) {
    blending_ = false;  // nothing to go to: stay where we are
    return;
  }
  if (live != active_.Get()) {
    CameraBlendDefinition def = BlendBetween(active_.Get(), live);
    // hadLive_ tells the very first camera from one whose predecessor is gone: active_ is null in
    // both cases, but only the first must cut.
    if (!hadLive_ || def.IsCut()) {
      blending_ = false;
    } else {
      // From wherever the camera is now, even halfway through another blend.
      from_ = CurrentPose();
      blend_ = def;
      elapsed_ = 0;
      blending_ = true;
    }
    // Reset comes last because BlendBetween and CurrentPose both read the outgoing camera from
    // active_.
    active_.Reset(live);
    hadLive_ = true;
  } else if (blending_) {
    elapsed_ += deltaTime;
  }

  Pose to = PoseOf(*live);
  // Ending here makes the last step land exactly on the target. With a time of 2, an elapsed_ of 1
  // gives progress 0.5, and 2 or more ends the blend.
  if (blending_ && elapsed_ >= blend_.time) blending_ = false;
  if (!blending_) {
    Apply(to);
    return;
  }
  float k = EvaluateBlend(blend_.style, elapsed_ / blend_.time);
  Pose p;
  p.position = Vector3::LerpUnclamped(from_.position, to.position, k);
  p.rotation = Quaternion::Slerp(from_.rotation, to.rotation, k);
  p.lens.fieldOfView = Mathf::LerpUnclamped(from_.lens.fieldOfView, to.lens.fieldOfView, k);
  p.lens.nearClipPlane = Mathf::LerpUnclamped(from_.lens.nearClipPlane, to.lens.nearClipPlane, k);
  p.lens.farClipPlane = Mathf::LerpUnclamped(from_.lens.farClipPlane, to.lens.farClipPlane, k);
  Apply(p);
}

void CameraBrain::OnEnable() { CameraDirector::Get().Add(this); }

void CameraBrain::OnDisable() {
  blending_ = false;
  // Find, not Get, so that a disable never adds a director where there is none.
  if (auto* d = CameraDirector::Find()) d->Remove(this);
}

}  // namespace hf
