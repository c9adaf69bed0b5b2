#pragma once
// Furniture records shared by the reward panel, the build screen and the event hub.

#include <vector>

#include "engine/data/Reflect.h"

/// Stored as its number; the names are also node names in the build scene.
enum class FurnitureType {
  Bed = 0,
  Floor = 1,
  Wall = 2,
  Clock = 3,
  Carpet = 4,
  Chair = 5,
  Curtain = 6,
  Window = 7,
  Mural = 8,
  Toy = 9,
  Other = 10,
};
HF_ENUM(FurnitureType, {"Bed", FurnitureType::Bed}, {"Floor", FurnitureType::Floor}, {"Wall", FurnitureType::Wall},
        {"Clock", FurnitureType::Clock}, {"Carpet", FurnitureType::Carpet}, {"Chair", FurnitureType::Chair},
        {"Curtain", FurnitureType::Curtain}, {"Window", FurnitureType::Window}, {"Mural", FurnitureType::Mural},
        {"Toy", FurnitureType::Toy}, {"Other", FurnitureType::Other})

/// One piece of furniture: a type and which variant of it.
struct LevelRewardInfo {
  FurnitureType furnitureType = FurnitureType::Bed;
  int index = 0;
  bool operator==(const LevelRewardInfo&) const = default;
  HF_RECORD(LevelRewardInfo, furnitureType, index)
};

/// What the player owns of one furniture type.
struct UnlockedRewardInfo {
  FurnitureType furnitureType = FurnitureType::Bed;
  std::vector<LevelRewardInfo> unlockedInfos;
  /// 0: the default model (or nothing); k >= 1: entry k - 1 of unlockedInfos.
  int switchIndex = 0;
  bool isDefault = false;
  HF_RECORD(UnlockedRewardInfo, furnitureType, unlockedInfos, switchIndex, isDefault)
};

/// Progress towards the next reward.
struct LevelRewardData {
  int curRewardIndex = 0;
  int doneProgress = 0;
  int maxProgress = 0;
  HF_RECORD(LevelRewardData, curRewardIndex, doneProgress, maxProgress)
};
