#pragma once
// On an effect's node: hides the node once the effect has finished, so a
// pooled effect becomes free again.

#include "engine/data/ComponentRegistry.h"

class ParticleSystemStatus : public hf::Component {
  HF_COMPONENT(ParticleSystemStatus, hf::Component)
 protected:
  void Start() override;
  void OnParticleSystemStopped() override;
};
