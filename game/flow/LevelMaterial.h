#pragma once
// Gives each cycle of the level list its own room texture on the shared room
// material. Lives for the whole run.

#include <memory>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/foundation/Singleton.h"

class LevelMaterial : public Singleton<LevelMaterial> {
  HF_COMPONENT(LevelMaterial, Singleton<LevelMaterial>)
  HF_FIELDS(LevelMaterial, mainMaterial, allLevelTextures)
 public:
  bool IsSwitchMaterial() const { return isSwitchMaterial; }
  void SetIsSwitchMaterial(bool v) { isSwitchMaterial = v; }
  /// Chooses and applies the texture of a new cycle.
  void CreateNewLevelMaterial();

  const std::vector<int>& CompletedLevelMaterials() const { return completedLevelMaterials; }
  void Validate(hf::ValidationReport& report) const override;

  std::shared_ptr<hf::Material> mainMaterial;
  std::vector<std::shared_ptr<hf::Texture>> allLevelTextures;

 protected:
  void Awake() override;

 private:
  void SetLevelMaterial();

  std::vector<int> allLevelMaterials;
  std::vector<int> completedLevelMaterials;
  bool isSwitchMaterial = false;
};
