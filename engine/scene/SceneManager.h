#pragma once
// The scene manager: loads the scenes of the build list by number.
//
// A background load builds the scene over several frames (the file in the first,
// then a bounded number of nodes per frame) into a scene that is not live.
// Its progress stops at 0.9 while activation is held back; once activation is
// allowed and the scene is built, it is activated at the end of that frame
// (the old scene's nodes, except those kept across scene changes, are disabled
// and destroyed, then the new scene's components are created and enabled in
// execution order). Then progress is 1 and IsDone() is true.
//
//   auto op = hf::SceneManager::Get().LoadSceneAsync(1, false);
//   ... co_await hf::WaitUntil{[op] { return op->Progress() >= 0.9f; }};
//   op->SetAllowSceneActivation(true);
//
// Every activation emits the trace line "scene <index> <name>".

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace hf {

/// One scene load; shared so that a routine may keep polling it after the scene it ran
/// in has gone.
class SceneLoadOperation {
 public:
  /// 0..1; holds at 0.9 while built and waiting for activation, 1 once active.
  float Progress() const;
  /// True once the scene is the active one.
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowSceneActivation_; }
  /// May be set at any time before activation; takes effect at the end of the frame.
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  int BuildIndex() const { return buildIndex_; }
  const std::string& SceneName() const { return sceneName_; }
  /// No scene with that number, or its file could not be read: it never activates.
  bool Failed() const { return failed_; }
  /// The load's error lines so far (each was also logged).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  std::string sceneName_;
  bool allowSceneActivation_ = true;
  bool done_ = false;
  bool failed_ = false;
  std::unique_ptr<SceneLoader> loader_;
  const Scene* handedOver_ = nullptr;  // given to the engine for activation at the end of this frame
  std::vector<std::string> errors_;
};

class SceneManager final : public EngineService {
 public:
  /// The current engine's scene manager (added on first use).
  static SceneManager& Get();
  ~SceneManager() override;

  /// Starts loading scene `buildIndex` in the background. With `allowSceneActivation`
  /// false it is built and then held at 0.9 until allowed. Loads run one after another.
  /// A number outside the list logs one error and returns a failed operation.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, bool allowSceneActivation = true);
  /// Loads and activates scene `buildIndex` now (for boot and tests, never from a component
  /// of the scene being replaced: it is destroyed inside this call).
  std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex);

  /// The error line of the first load since the last call that cannot give a playable scene
  /// (not in the list, its file missing or unreadable, a prefab of it missing), or "". The
  /// game cannot go on from there: the runner says so and stops.
  std::string TakeStoppingError();

  /// Number of scenes in the build list.
  int SceneCount() const;
  /// The active scene's name and build number.
  std::string ActiveSceneName() const;
  int ActiveSceneBuildIndex() const;
  /// Nodes a background load builds per frame (at least 1).
  void SetNodesPerFrame(int n) { nodesPerFrame_ = n < 1 ? 1 : n; }
  int NodesPerFrame() const { return nodesPerFrame_; }

  // EngineService
  void LateStep(float dt, float unscaledDt) override;
  void EndOfFrame() override;
  void OnSceneActivated(Scene& scene) override;

 private:
  explicit SceneManager(Engine& engine) : engine_(&engine) {}
  std::shared_ptr<SceneLoadOperation> Start(int buildIndex, bool allow);
  static void Collect(SceneLoadOperation& op);

  Engine* engine_;
  std::deque<std::shared_ptr<SceneLoadOperation>> queue_;
  std::string stoppingError_;
  void Stopping(const SceneLoadOperation& op, const std::string& missing);
  int nodesPerFrame_ = 150;
};

}  // namespace hf
