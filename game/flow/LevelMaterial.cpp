/*
 * Keeps a stored history of texture indices whose last entry is the one on the material. Awake
 * reads or seeds that history and reapplies its last entry, so a restart shows the same texture. A
 * new cycle only raises a flag; CreateNewLevelMaterial clears it, draws an index not yet in the
 * history, saves and applies it.
 */
#include "game/flow/LevelMaterial.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/data/Validation.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/Serialization.h"

void LevelMaterial::Awake() {
  Singleton::Awake();
  // A new cycle of the level list asks for a new texture, taken when the next level starts.
  LocalData::onNewCycle = [] {
    // Looked up when the call comes, so the callback holds no pointer to this component.
    if (LevelMaterial* m = Instance()) m->SetIsSwitchMaterial(true);
  };
  hf::Engine::Current().DontDestroyOnLoad(GetNode());
  for (int i = 0; i < static_cast<int>(allLevelTextures.size()); ++i) allLevelMaterials.push_back(i);
  Serialization<int> stored;
  if (hf::Prefs::GetRecord(Data::CompletedLevelMaterials, stored)) {
    completedLevelMaterials = stored.ToList();
  } else {
    // The first run starts on texture 0 without a draw, and storing it keeps 0 out of the next
    // draws.
    completedLevelMaterials.push_back(0);
    hf::Prefs::SetRecord(Data::CompletedLevelMaterials, Serialization<int>(completedLevelMaterials));
  }
  SetLevelMaterial();
}

void LevelMaterial::CreateNewLevelMaterial() {
  isSwitchMaterial = false;
  std::vector<int> candidates;
  // With three textures, a history of {0, 2} leaves only 1 to draw; {0, 2, 1} is full, so it is
  // emptied and all three are candidates again.
  if (completedLevelMaterials.size() >= allLevelMaterials.size()) {
    completedLevelMaterials.clear();
    candidates = allLevelMaterials;
  } else {
    for (int i : allLevelMaterials)
      if (std::find(completedLevelMaterials.begin(), completedLevelMaterials.end(), i) == completedLevelMaterials.end())
        candidates.push_back(i);
  }
  if (candidates.empty()) return;  // no textures in the scene: nothing to choose
  completedLevelMaterials.push_back(candidates[hf::Random::Range(0, static_cast<int>(candidates.size()))]);
  hf::Prefs::SetRecord(Data::CompletedLevelMaterials, Serialization<int>(completedLevelMaterials));
  SetLevelMaterial();
}

void LevelMaterial::SetLevelMaterial() {
  if (!mainMaterial || completedLevelMaterials.empty()) return;
  int index = completedLevelMaterials.back();
  // A stored index beyond this build's textures keeps whatever the material has.
  if (index < 0 || index >= static_cast<int>(allLevelTextures.size())) return;
  mainMaterial->SetTexture(hf::Material::kMainTex, allLevelTextures[index]);
}

void LevelMaterial::Validate(hf::ValidationReport& report) const {
  if (!mainMaterial) report.Fault(GetNode(), "LevelMaterial: mainMaterial is not set");
  if (allLevelTextures.empty()) report.Fault(GetNode(), "LevelMaterial: allLevelTextures needs at least one texture");
}

HF_REGISTER_COMPONENT(LevelMaterial)
