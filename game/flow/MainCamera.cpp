/*
 * Loads the blend settings when the camera wakes and hands them to the CameraBrain on the same
 * node; without a brain it logs an error and stops.
 */
#include "game/flow/MainCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/data/RecordAsset.h"
#include "engine/data/Validation.h"

void MainCamera::Awake() {
  auto* brain = GetComponent<hf::CameraBrain>();
  if (!brain) {
    hf::Log::Error(GetNode()->Path() + ": MainCamera: no CameraBrain on the node, the view cannot blend");
    return;
  }
  // A missing resource is logged by the load; the brain keeps its default blend.
  if (auto blends = hf::Resources::Load<hf::CameraBlendSettings>(kBlendsResource)) brain->SetCustomBlends(blends);
}

void MainCamera::Validate(hf::ValidationReport& report) const {
  if (!GetComponent<hf::CameraBrain>()) report.Fault(GetNode(), "MainCamera needs a CameraBrain on its node");
  // Loads through hf::Assets with an error string, so the report can say why the asset failed, not
  // just that it did.
  std::string error;
  if (!hf::Assets::Load<hf::CameraBlendSettings>(kBlendsResource, &error))
    report.Fault(GetNode(), std::string("MainCamera: cannot load the blends \"") + kBlendsResource + "\": " + error);
}

HF_REGISTER_COMPONENT(MainCamera)
