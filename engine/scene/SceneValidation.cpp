/*
 * Checks scenes by loading each into a scene that is not live and asking its components to
 * validate themselves. A scene's load errors come first, followed by the faults its components
 * report, and all are returned as lines. Both entry points go through ValidateOne and create a
 * temporary engine when none is current.
 */
#include "engine/scene/SceneValidation.h"

#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoader.h"

namespace hf {

namespace {
// Goes depth first, a node before its children, with no test for being active, so disabled parts
// are checked too.
void ValidateNode(const Node* n, ValidationReport& report) {
  for (auto& c : n->Components()) c->Validate(report);
  for (int i = 0; i < n->ChildCount(); ++i) ValidateNode(n->GetChild(i), report);
}

std::vector<std::string> ValidateOne(const std::string& file, const std::string& sceneName, int buildIndex) {
  // Logging is off because the errors are returned to the caller instead.
  SceneLoadResult r = LoadSceneFile(file, sceneName, buildIndex, false);
  std::vector<std::string> faults = std::move(r.errors);
  // Without a scene there are no components to ask, so the load errors are the whole result.
  if (!r.scene) return faults;
  ValidationReport report;
  report.file = file;
  for (int i = 0; i < r.scene->RootCount(); ++i) ValidateNode(r.scene->GetRoot(i), report);
  faults.insert(faults.end(), report.Faults().begin(), report.Faults().end());
  return faults;
}
}  // namespace

std::vector<std::string> SceneValidation::RunFile(const std::string& file, const std::string& sceneName,
                                                  int buildIndex) {
  // Checks may look at engine state (screen size, services); give them one if there is none.
  std::optional<Engine> own;
  if (!Engine::TryCurrent()) own.emplace();
  return ValidateOne(file, sceneName, buildIndex);
}

std::vector<std::string> SceneValidation::Run() {
  std::optional<Engine> own;
  if (!Engine::TryCurrent()) own.emplace();
  std::vector<std::string> faults;
  auto list = SceneList::Current();
  if (!list->problem.empty())
    faults.push_back(list->problem);
  else if (list->Count() == 0)
    faults.push_back(std::string(SceneList::kFile) + ": the scene list is empty");
  // An unreadable list has no names, so this loop adds nothing to the problem reported above.
  for (int i = 0; i < list->Count(); ++i) {
    auto f = ValidateOne(SceneList::FileOf(list->NameOf(i)), list->NameOf(i), i);
    faults.insert(faults.end(), f.begin(), f.end());
  }
  return faults;
}

}  // namespace hf
