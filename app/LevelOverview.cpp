/*
 * Loads the level scenes one by one without starting the game, gathers theme, level type and task
 * names from their components, and prints a line for each. A scene that cannot be read gets an
 * error line and sets the exit status, but the rest are still printed. A closing line totals the
 * levels read and, for each task, the levels that contain it.
 */
#include "app/LevelOverview.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/RoomTheme.h"

namespace hf::app {

int PrintLevels() {
  // Creates an engine only when none is current; as a local of the function it outlives the scenes
  // loaded in the loop.
  std::optional<Engine> own;
  if (!Engine::TryCurrent()) own.emplace();
  // Log lines are muted so that they do not mix with the table; a failed load is reported from the
  // first entry of its result's errors instead.
  Log::SetSink([](bool, std::string_view) {});
  auto list = SceneList::Current();
  int status = 0;
  std::map<std::string, int> levelsPerTask;
  int levels = 0;
  // Scene 0 is the loading scene and the last the build scene; the levels lie between.
  for (int i = 1; i + 1 < list->Count(); ++i) {
    const std::string& name = list->NameOf(i);
    SceneLoadResult r = LoadSceneFile(SceneList::FileOf(name), name, i, false);
    if (!r.scene) {
      std::printf("%2d %s: %s\n", i, name.c_str(), r.errors.empty() ? "cannot be read" : r.errors.front().c_str());
      status = 1;
      continue;
    }
    std::string theme = "-";
    std::vector<std::string> tasks;
    bool choose = false;
    for (int n = 0; n < r.scene->RootCount(); ++n) {
      Node* root = r.scene->GetRoot(n);
      for (RoomTheme* t : root->GetComponentsInChildren<RoomTheme>(true)) theme = t->theme;
      for (GameManager* game : root->GetComponentsInChildren<GameManager>(true)) {
        // The level parent may be unset; the loop condition tests for that, and such a manager
        // simply adds no tasks.
        Node* level = game->levelParent.Get();
        for (int c = 0; level && c < level->ChildCount(); ++c)
          if (auto* task = level->GetChild(c)->GetComponent<LevelStatus>()) {
            tasks.push_back(task->TypeName());
            choose = choose || task->GetLevelInfo().levelType == LevelType::Choose;
          }
      }
    }
    std::string line;
    std::map<std::string, bool> seen;
    for (const std::string& t : tasks) {
      line += " " + t;
      // Counts levels, not occurrences: a level with the same task twice lists it twice on its
      // line but adds 1 to that task's total.
      if (!seen[t]) ++levelsPerTask[t];
      seen[t] = true;
    }
    std::printf("%2d %-8s %-7s%s\n", i, theme.c_str(), choose ? "Choose" : "Default", line.c_str());
    ++levels;
  }
  std::printf("%d levels;", levels);
  for (auto& [task, count] : levelsPerTask) std::printf(" %s %d", task.c_str(), count);
  std::printf("\n");
  Log::SetSink(nullptr);
  return status;
}

}  // namespace hf::app
