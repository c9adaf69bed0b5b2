/*
 * Follows one pooled particle effect through two rounds: spawned, playing, hidden once its
 * particles are gone, then spawned again as the same node and playing anew.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleEffect.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/ParticleSystemStatus.h"

namespace {

TEST(ParticleSystemStatus, AFinishedEffectHidesItselfAndPlaysAgainFromThePool) {
  hf::Engine e;
  hf::Node* tmpl = e.CreateNode("DoneEffect");
  auto* fx = tmpl->AddComponent<hf::ParticleEffect>();
  fx->duration = 0.2f;
  fx->loop = false;
  fx->startLifetime = 0.2f;
  fx->emissionRate = 50;
  fx->playOnAwake = true;
  tmpl->AddComponent<ParticleSystemStatus>();
  // The template is switched off so that only the spawned copies play.
  tmpl->SetActive(false);

  auto& pool = ObjectPool::Instance();
  pool.ClearPools();
  hf::Node* parent = e.CreateNode("Effect");
  hf::Node* a = pool.Spawn("SwitchEffect", tmpl, parent);
  a->SetActive(true);
  e.RunFrames(5);
  EXPECT_TRUE(a->ActiveSelf());
  e.RunFrames(60);
  EXPECT_FALSE(a->ActiveSelf()) << "hidden once the effect stopped and its particles died";

  hf::Node* b = pool.Spawn("SwitchEffect", tmpl, parent);
  // Having hidden itself is what made the node free, so the pool hands it back instead of making
  // another copy.
  EXPECT_EQ(a, b);
  e.RunFrames(5);
  EXPECT_TRUE(b->GetComponent<hf::ParticleEffect>()->IsPlaying());
  e.RunFrames(60);
  EXPECT_FALSE(b->ActiveSelf());
  pool.ClearPools();
}

}  // namespace
