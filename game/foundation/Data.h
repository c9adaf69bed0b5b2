/*
 * Gathers the key strings in one place so that code reading and code writing a stored value use
 * the same one. Changing a string leaves values already saved under the old key unread.
 */
#pragma once
// Storage keys of the preference store.

#include <string>

struct Data {
  // LocalData updates the index, rounds and list together at a cycle's end.
  static inline const std::string levelIndex = "LevelIndex";
  static inline const std::string levelRounds = "LevelRounds";
  static inline const std::string levelList = "LevelList";
  static inline const std::string Settings = "Settings";
  static inline const std::string LanguageData = "LanguageData";
  static inline const std::string LevelRewardData = "LevelRewardData";
  static inline const std::string NewFurniture = "NewFurniture";
  static inline const std::string UnlockedFurniture = "UnlockedFurniture";
  static inline const std::string SwitchOtherFurniture = "SwitchOtherFurniture";
  static inline const std::string SwitchOtherSceneFurniture = "SwitchOtherSceneFurniture";
  static inline const std::string CompletedLevelMaterials = "CompletedLevelMaterials";
};
