#include "game/foundation/LocalData.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/flow/LevelMaterial.h"
#include "game/foundation/Data.h"
#include "game/foundation/Serialization.h"
#include "game/foundation/Utils.h"

namespace {
std::vector<int> DefaultList() {
  std::vector<int> l(LocalData::TotalLevel);
  std::iota(l.begin(), l.end(), 1);
  return l;
}

// A scene number outside the levels would load the loading or the build scene as a
// level, or none at all; such a list reads as absent, like an empty one.
bool HoldsOnlyLevels(const std::vector<int>& list) {
  auto bad = std::find_if(list.begin(), list.end(), [](int n) { return n < 1 || n > LocalData::TotalLevel; });
  if (bad == list.end()) return true;
  hf::Log::Error("stored \"" + std::string(Data::levelList) + "\": entry " + std::to_string(bad - list.begin()) +
                 " is scene " + std::to_string(*bad) + ", not a level (1.." + std::to_string(LocalData::TotalLevel) +
                 "); playing the levels in order instead");
  return false;
}
}  // namespace

void LocalData::GameInit() {
  curLevelIndex = hf::Prefs::GetInt(Data::levelIndex, 0);
  levelRounds = hf::Prefs::GetInt(Data::levelRounds, 0);
  Serialization<int> stored;
  // An empty stored list would leave no level to load; it reads as absent.
  if (hf::Prefs::GetRecord(Data::levelList, stored) && !stored.target.empty() && HoldsOnlyLevels(stored.target))
    levelList = stored.ToList();
  else levelList = DefaultList();
  if (curLevelIndex < 0) curLevelIndex = 0;
  if (curLevelIndex >= static_cast<int>(levelList.size())) SetLevelIndex();
}

int LocalData::GetLevelIndex() {
  if (levelList.empty()) levelList = DefaultList();
  return levelList[curLevelIndex];
}

void LocalData::SetLevelIndex() {
  if (levelList.empty()) levelList = DefaultList();
  curLevelIndex++;
  if (curLevelIndex >= static_cast<int>(levelList.size())) {
    curLevelIndex = 0;
    levelRounds++;
    hf::Prefs::SetInt(Data::levelRounds, levelRounds);
    Utils::RandomList(levelList);
    hf::Prefs::SetRecord(Data::levelList, Serialization<int>(levelList));
    if (LevelMaterial* m = LevelMaterial::Instance()) m->SetIsSwitchMaterial(true);
  }
  hf::Prefs::SetInt(Data::levelIndex, curLevelIndex);
}
