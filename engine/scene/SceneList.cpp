/*
 * Reads the ordered list of scene names and maps between names and build numbers. The loader
 * checks the shape of the JSON and stores either the names or a problem line; Current hands out
 * that asset and logs its problem. A build number is simply a position in names, so reordering the
 * file renumbers the scenes.
 */
#include "engine/scene/SceneList.h"

#include "engine/core/Log.h"
#include "engine/scene/LoadErrors.h"

namespace hf {

namespace {
// Like prefabs, an unreadable list still loads (empty, with its problem) so it is read once.
std::shared_ptr<Asset> LoadSceneList(const std::string&, std::string&) {
  auto list = std::make_shared<SceneList>();
  std::string text;
  Json j;
  std::string problem;
  if (!ReadTextFile(Assets::PathOf(SceneList::kFile), text)) {
    problem = "cannot open " + Assets::PathOf(SceneList::kFile);
  } else if (!ParseJsonText(text, j, problem)) {
  } else if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    problem = "expected {\"scenes\": [\"Loading\", ...]}";
  } else {
    const Json& scenes = j["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (!scenes[i].is_string() || scenes[i].get<std::string>().empty()) {
        problem = "scenes: item " + std::to_string(i) + ": expected a scene name, found " +
                  (scenes[i].is_string() ? std::string("an empty string") : JsonKind(scenes[i]));
        // One bad entry empties the whole list. Skipping just that entry would shift the scenes
        // after it: with item 1 of three dropped, scene 2 would become scene 1.
        list->names.clear();
        break;
      }
      list->names.push_back(scenes[i].get<std::string>());
    }
  }
  if (!problem.empty()) list->problem = std::string(SceneList::kFile) + ": " + problem;
  return list;
}

[[maybe_unused]] const bool hfSceneListLoader = (Assets::RegisterLoader<SceneList>(LoadSceneList), true);
}  // namespace

std::shared_ptr<const SceneList> SceneList::Current() {
  std::string error;
  auto list = Assets::Load<SceneList>("scenes", &error);
  if (!list) {
    auto empty = std::make_shared<SceneList>();
    empty->problem = std::string(kFile) + ": " + error;
    Log::ErrorOnce(empty->problem);
    return empty;
  }
  if (!list->problem.empty()) Log::ErrorOnce(list->problem);
  return list;
}

const std::string& SceneList::NameOf(int buildIndex) const {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::string none;
  return buildIndex >= 0 && buildIndex < Count() ? names[buildIndex] : none;
}

int SceneList::IndexOf(std::string_view name) const {
  // If a name is listed twice, the lowest index wins.
  for (int i = 0; i < Count(); ++i)
    if (names[i] == name) return i;
  return -1;
}

}  // namespace hf
