#include "game/foundation/LocalData.h"

#include <numeric>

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
}  // namespace

void LocalData::GameInit() {
  curLevelIndex = hf::Prefs::GetInt(Data::levelIndex, 0);
  levelRounds = hf::Prefs::GetInt(Data::levelRounds, 0);
  Serialization<int> stored;
  // An empty stored list would leave no level to load; it reads as absent.
  if (hf::Prefs::GetRecord(Data::levelList, stored) && !stored.target.empty()) levelList = stored.ToList();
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
