#pragma once
// A demo aid for render textures: on its first frame it makes a texture, has
// `camera` draw into it and shows it on `image`, as the game does with the
// photograph of a finished room.

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {
class Camera;
class RawImage;
}  // namespace hf

namespace hf::app {

class PhotoProbe : public Component {
  HF_COMPONENT(PhotoProbe, Component)
  HF_FIELDS(PhotoProbe, camera, image, width, height)

 public:
  Ptr<Camera> camera;
  Ptr<RawImage> image;
  int width = 512;   ///< pixels
  int height = 512;

  void Validate(ValidationReport& report) const override;

 protected:
  void Start() override;
};

}  // namespace hf::app
