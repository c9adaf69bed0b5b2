#pragma once
// On a world-space canvas: keeps it facing the same way as the main camera.

#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

class SceneUiRotate : public hf::Component {
  HF_COMPONENT(SceneUiRotate, hf::Component)
 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  hf::Ptr<hf::Node> cameraNode;
};
