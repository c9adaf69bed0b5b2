/*
 * Keeps a light listed in the render registry for as long as it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace hf {

HF_REGISTER_COMPONENT(Light)

void Light::OnEnable() { RenderRegistry::Get().Add(this); }

void Light::OnDisable() {
  if (auto* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace hf
