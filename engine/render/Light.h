#pragma once
// A directional light: it shines along its node's forward axis with a colour
// and intensity, plus an ambient light from the sky (`ambientColor`, full on
// surfaces facing up, `groundAmbient` of it on surfaces facing down), so the
// sides it does not reach keep their colour. Colours are sRGB, as authored.
// With `shadows` the light casts shadows from lit opaque meshes onto lit opaque
// meshes; `shadowStrength` is how much of the light a shadow takes away (1: only
// the ambient is left). `exposure` scales all light on lit surfaces (in linear
// light, before the output curve). The renderer uses the first visible light
// (RenderRegistry::MainLight).

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class Light : public Component {
  HF_COMPONENT(Light, Component)
  HF_FIELDS(Light, color, intensity, ambientColor, groundAmbient, shadows, shadowStrength, exposure)

 public:
  Color color = Color::White();
  float intensity = 1;
  Color ambientColor{0.35f, 0.35f, 0.38f, 1};
  float groundAmbient = 0.7f;
  bool shadows = true;
  float shadowStrength = 0.55f;
  float exposure = 1.3f;

  /// World direction the light travels (unit length).
  Vector3 Direction() const { return GetNode()->Forward(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hf
