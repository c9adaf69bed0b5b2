#include "game/rewards/BuildEffect.h"

#include "game/foundation/ObjectPool.h"
#include "game/rewards/BuildManager.h"

hf::Node* BuildEffect::SpawnSwitchEffect(hf::Node* anchor) {
  BuildManager* manager = BuildManager::Instance();
  hf::Node* model = manager ? manager->SwitchEffect() : nullptr;
  if (!anchor || !model) return nullptr;
  hf::Node* effect = ObjectPool::Instance().Spawn("SwitchEffect", model, anchor);
  effect->SetLocalPosition({0, 0, 0});
  effect->SetLocalScale({1, 1, 1});
  // The template waits hidden in the scene, so a first copy starts hidden too.
  effect->SetActive(true);
  return effect;
}
