#include "game/foundation/LocalData.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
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

// The stored int at `key` when it lies in lo..hi; otherwise (one line) what an absent key reads as.
int StoredIntIn(const std::string& key, int lo, int hi) {
  int v = hf::Prefs::GetInt(key, 0);
  if (v >= lo && v <= hi) return v;
  hf::Log::ErrorOnce("preference store: \"" + key + "\" holds " + std::to_string(v) + ", outside " + std::to_string(lo) +
                 ".." + std::to_string(hi) + "; read as absent");
  return 0;
}
}  // namespace

void LocalData::GameInit() {
  Serialization<int> stored;
  // An empty stored list would leave no level to load; it reads as absent.
  if (hf::Prefs::GetRecord(Data::levelList, stored) && !stored.target.empty() && HoldsOnlyLevels(stored.target))
    levelList = stored.ToList();
  else levelList = DefaultList();
  // The list's length itself is a position that wraps at once to the next cycle.
  curLevelIndex = StoredIntIn(Data::levelIndex, 0, static_cast<int>(levelList.size()));
  // One below the largest int, so the end of a cycle can still count it up.
  levelRounds = StoredIntIn(Data::levelRounds, 0, INT_MAX - 1);
  if (curLevelIndex >= static_cast<int>(levelList.size())) SetLevelIndex();
}

int LocalData::GetLevelIndex() {
  if (levelList.empty()) levelList = DefaultList();
  if (curLevelIndex < 0 || curLevelIndex >= static_cast<int>(levelList.size())) curLevelIndex = 0;
  return levelList[curLevelIndex];
}

void LocalData::SetLevelIndex() {
  if (levelList.empty()) levelList = DefaultList();
  // The end of a cycle writes three keys; a run that ends among them must not mix two cycles.
  // A level's end is synced, so a power cut never takes back more than the level after it.
  hf::Prefs::Transaction together(hf::PrefStore::Durability::Synced);
  if (curLevelIndex < 0) curLevelIndex = 0;
  curLevelIndex++;
  if (curLevelIndex >= static_cast<int>(levelList.size())) {
    curLevelIndex = 0;
    if (levelRounds < INT_MAX) levelRounds++;
    hf::Prefs::SetInt(Data::levelRounds, levelRounds);
    Utils::RandomList(levelList);
    hf::Prefs::SetRecord(Data::levelList, Serialization<int>(levelList));
    if (onNewCycle) onNewCycle();
  }
  hf::Prefs::SetInt(Data::levelIndex, curLevelIndex);
}
