/*
 * Joins a camera and an image through one shared render texture; without either link, Start leaves
 * both untouched.
 */
#include "app/PhotoProbe.h"

#include <algorithm>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/data/Validation.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace hf::app {

HF_REGISTER_COMPONENT(PhotoProbe)

void PhotoProbe::Validate(ValidationReport& report) const {
  if (!camera) report.Fault(GetNode(), "PhotoProbe: camera: needs a camera to draw the photograph");
  if (!image) report.Fault(GetNode(), "PhotoProbe: image: needs a raw image to show it on");
}

void PhotoProbe::Start() {
  if (!camera || !image) return;
  // Keeps each side between 1 and 4096: a width of 0 becomes 1 and 5000 becomes 4096.
  auto rt = std::make_shared<RenderTexture>(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096));
  camera->targetTexture = rt;
  image->SetTexture(rt);
}

}  // namespace hf::app
