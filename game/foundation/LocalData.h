#pragma once
// The progression: which position of the level list is played, how many
// cycles of it are complete, and the list itself. Restored once at start and
// advanced each time a level is completed; every change is stored at once.

#include <vector>

struct LocalData {
  /// Confirmed task ends in this run (not stored).
  static inline int gameCount = 0;
  static inline int curLevelIndex = 0;
  static inline int levelRounds = 0;
  static inline std::vector<int> levelList;
  static constexpr int TotalLevel = 40;

  static void GameInit();
  /// The scene number of the level being played.
  static int GetLevelIndex();
  /// Advances to the next level; the end of the list starts a new, reshuffled cycle.
  static void SetLevelIndex();
  /// Called when a new cycle begins; set by what changes with the cycle (the room's texture).
  static inline void (*onNewCycle)() = nullptr;
};
