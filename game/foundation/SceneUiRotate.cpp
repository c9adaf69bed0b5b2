/*
 * Start takes the main camera once and LateUpdate copies that camera's forward direction; with no
 * camera at start, the canvas is never turned.
 */
#include "game/foundation/SceneUiRotate.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"

void SceneUiRotate::Start() {
  hf::Camera* main = hf::Camera::Main();
  if (!main) return;
  cameraNode = main->GetNode();
  if (auto* canvas = GetComponent<hf::Canvas>()) canvas->SetWorldCamera(main);
}

void SceneUiRotate::LateUpdate() {
  if (hf::Node* cam = cameraNode.Get()) GetNode()->SetForward(cam->Forward());
}

HF_REGISTER_COMPONENT(SceneUiRotate)
