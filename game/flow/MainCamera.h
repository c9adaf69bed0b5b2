#pragma once
// On the rendering camera: installs the blend settings between the room's
// and the tasks' virtual cameras (how long and with which curve the view
// moves) on the node's camera brain.

#include "engine/data/ComponentRegistry.h"

class MainCamera : public hf::Component {
  HF_COMPONENT(MainCamera, hf::Component)
 public:
  /// The data asset with the blends, content/resources/MainCameraBlends.json.
  static constexpr const char* kBlendsResource = "MainCameraBlends";

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
};
