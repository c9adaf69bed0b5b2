#pragma once
// Scene files: content/scenes/<name>.json, read into a scene that is not live
// (no component callback runs) and then handed to the engine to activate.
// The format is described in docs/scene-format.md.
//
// A load runs in steps so that it can be spread over frames: the first step
// reads the file and expands its prefabs, each later step builds a bounded
// number of nodes, and the last one also binds the references by node path.
//
//   auto result = hf::LoadSceneFile("scenes/Level01.json", "Level01", 1);
//   engine.ActivateScene(std::move(result.scene));

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/LoadErrors.h"
#include "engine/scene/NodeBuilder.h"
#include "engine/scene/NodeDef.h"

namespace hf {

class SceneLoader {
 public:
  /// Reads `file` (relative to the content folder, e.g. "scenes/Level01.json") when first stepped.
  SceneLoader(std::string file, std::string sceneName, int buildIndex);
  /// Loads from `text`; `file` only names it in errors.
  static std::unique_ptr<SceneLoader> FromText(std::string text, std::string file, std::string sceneName,
                                               int buildIndex);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  /// Errors go to Log::Error as they are found unless switched off here (they are kept either way).
  void SetLogErrors(bool log) { errors_.SetLogging(log); }
  /// Does the next piece of work (parse, or up to `maxNodes` nodes); true once finished.
  bool Step(int maxNodes);
  /// Runs every remaining step.
  void Finish();

  bool Finished() const { return state_ == State::Done || state_ == State::Failed; }
  /// The file could not be read or is not a scene: there is no scene to activate.
  bool Failed() const { return state_ == State::Failed; }
  /// Share of the work done, 0..1.
  float Progress() const;
  /// The built scene (not live), once finished without failing; null otherwise or when taken.
  std::unique_ptr<Scene> TakeScene();
  /// Every error line so far: "<file>: <node path>: <field>: <problem>".
  const std::vector<std::string>& Errors() const { return errors_.Lines(); }
  /// The first error about a file the scene needs that is not there (a prefab), or "".
  const std::string& MissingFile() const { return errors_.FirstMissing(); }
  const std::string& File() const { return file_; }

 private:
  enum class State { Start = 0, Building = 1, Done = 2, Failed = 3 };
  void Parse();
  void Fail(const std::string& problem);

  std::string file_;
  std::string sceneName_;
  int buildIndex_;
  std::string text_;
  bool hasText_ = false;
  State state_ = State::Start;
  LoadErrors errors_;
  DefReader reader_{errors_};
  NodeBuilder builder_{errors_};
  Json doc_;
  std::vector<NodeDef> defs_;
  std::unique_ptr<Scene> scene_;
};

struct SceneLoadResult {
  /// Not live; null when the file could not be read.
  std::unique_ptr<Scene> scene;
  std::vector<std::string> errors;
};

/// Loads a scene file at once (see SceneLoader).
SceneLoadResult LoadSceneFile(const std::string& file, std::string sceneName, int buildIndex, bool logErrors = true);
/// Loads scene text at once; `file` names it in errors.
SceneLoadResult LoadSceneText(std::string text, const std::string& file, std::string sceneName, int buildIndex,
                              bool logErrors = true);

}  // namespace hf
