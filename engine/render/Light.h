#pragma once
// A directional light: it shines along its node's forward axis with a colour
// and intensity, plus an ambient colour that lights every surface evenly.
// The renderer uses the first visible light (RenderRegistry::MainLight).

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class Light : public Component {
  HF_COMPONENT(Light, Component)
  HF_FIELDS(Light, color, intensity, ambientColor)

 public:
  Color color = Color::White();
  float intensity = 1;
  Color ambientColor{0.35f, 0.35f, 0.38f, 1};

  /// World direction the light travels (unit length).
  Vector3 Direction() const { return GetNode()->Forward(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hf
