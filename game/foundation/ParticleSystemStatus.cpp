/*
 * Asks the effect to report its end through a callback, and answers that callback by deactivating
 * the node.
 */
#include "game/foundation/ParticleSystemStatus.h"

#include "engine/particles/ParticleEffect.h"

void ParticleSystemStatus::Start() {
  if (auto* effect = GetComponent<hf::ParticleEffect>()) effect->stopAction = hf::ParticleStopAction::Callback;
}

void ParticleSystemStatus::OnParticleSystemStopped() { GetNode()->SetActive(false); }

HF_REGISTER_COMPONENT(ParticleSystemStatus)
