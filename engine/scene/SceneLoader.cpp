/*
 * Turns a scene file or given text into a scene that is not live, in steps. Step drives a state
 * machine: the first call parses the document and plans the nodes, later calls build up to the
 * given number of them, and the call that completes the building also resolves references. Done
 * and Failed are final, so stepping further changes nothing. Reader and builder share one
 * LoadErrors, and recorded errors alone do not end a load: a scene can finish with some.
 */
#include "engine/scene/SceneLoader.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/data/Asset.h"

namespace hf {

SceneLoader::SceneLoader(std::string file, std::string sceneName, int buildIndex)
    : file_(std::move(file)), sceneName_(std::move(sceneName)), buildIndex_(buildIndex) {}

std::unique_ptr<SceneLoader> SceneLoader::FromText(std::string text, std::string file, std::string sceneName,
                                                   int buildIndex) {
  auto l = std::make_unique<SceneLoader>(std::move(file), std::move(sceneName), buildIndex);
  l->text_ = std::move(text);
  l->hasText_ = true;
  return l;
}

// Drops the scene as well, so a load that fails halfway through building has nothing to hand out.
void SceneLoader::Fail(const std::string& problem) {
  errors_.Add(file_, "", "", problem);
  state_ = State::Failed;
  scene_.reset();
}

void SceneLoader::Parse() {
  if (!hasText_ && !ReadTextFile(Assets::PathOf(file_), text_)) return Fail("cannot open " + Assets::PathOf(file_));
  std::string problem;
  bool parsed = ParseJsonText(text_, doc_, problem);
  // The text is of no use once parsed, so its memory is returned before building. doc_ stays,
  // because the defs hold pointers to JSON values.
  text_.clear();
  text_.shrink_to_fit();
  if (!parsed) return Fail(problem);
  if (!doc_.is_object()) return Fail("expected a scene object {\"nodes\": [...]}, found " + JsonKind(doc_));
  auto nodes = doc_.find("nodes");
  if (nodes == doc_.end()) return Fail("no \"nodes\" list");
  if (!nodes->is_array()) return Fail("\"nodes\": expected a list of nodes, found " + JsonKind(*nodes));
  // An unknown property is reported but does not stop the load.
  for (auto it = doc_.begin(); it != doc_.end(); ++it)
    if (it.key() != "nodes")
      errors_.Add(file_, "", it.key(), "unknown scene property" + DidYouMean(it.key(), {"nodes"}));

  defs_.reserve(nodes->size());
  for (const Json& n : *nodes) {
    NodeDef def;
    // A node that cannot be read is left out; the others still load.
    if (reader_.ReadNode(n, &file_, "", def)) defs_.push_back(std::move(def));
  }
  Engine* engine = Engine::TryCurrent();
  // Without a current engine a plain Scene is made, so loading does not depend on one.
  scene_ = engine ? engine->NewScene(sceneName_, buildIndex_) : std::make_unique<Scene>(sceneName_, buildIndex_);
  // Planned only now: the builder keeps pointers into defs_.
  for (auto& s : defs_) builder_.Plan(s, scene_.get());
  state_ = State::Building;
}

bool SceneLoader::Step(int maxNodes) {
  try {
    switch (state_) {
      case State::Start:
        Parse();
        break;
      case State::Building:
        if (builder_.BuildSome(maxNodes)) {
          // A reference may point to a node built later than its owner, so binding waits until the
          // last node exists.
          builder_.ResolveReferences();
          state_ = State::Done;
        }
        break;
      case State::Done:
      case State::Failed:
        break;
    }
  } catch (const std::exception& e) {
    Fail(std::string("cannot be loaded: ") + e.what());
  }
  return Finished();
}

void SceneLoader::Finish() {
  // The first call parses; INT_MAX then lifts the node limit for building.
  while (!Step(INT_MAX)) {
  }
}

float SceneLoader::Progress() const {
  switch (state_) {
    case State::Start:
      return 0.0f;
    case State::Building: {
      // Parsing is quick next to building; give it a tenth.
      int total = builder_.Total();
      // With 50 of 200 nodes built this gives 0.1 + 0.9 * 0.25 = 0.325. An empty plan counts as 1,
      // which also avoids dividing by zero.
      return total == 0 ? 1.0f : 0.1f + 0.9f * static_cast<float>(builder_.Built()) / static_cast<float>(total);
    }
    case State::Done:
      return 1.0f;
    case State::Failed:
      return 0.0f;
  }
  return 0.0f;
}

std::unique_ptr<Scene> SceneLoader::TakeScene() {
  if (state_ != State::Done) return nullptr;
  return std::move(scene_);
}

SceneLoadResult LoadSceneFile(const std::string& file, std::string sceneName, int buildIndex, bool logErrors) {
  SceneLoader l(file, std::move(sceneName), buildIndex);
  l.SetLogErrors(logErrors);
  l.Finish();
  // The scene is null after a failure. The errors are copied, since the loader ends with this
  // function.
  return {l.TakeScene(), l.Errors()};
}

SceneLoadResult LoadSceneText(std::string text, const std::string& file, std::string sceneName, int buildIndex,
                              bool logErrors) {
  auto l = SceneLoader::FromText(std::move(text), file, std::move(sceneName), buildIndex);
  l->SetLogErrors(logErrors);
  l->Finish();
  return {l->TakeScene(), l->Errors()};
}

}  // namespace hf
