/*
 * Loads scenes by build number, either at once or through a queue that advances one load at a
 * time. LateStep works on the front operation: it builds, waits while activation is held back,
 * then gives the scene to the engine and notes its address in handedOver_. OnSceneActivated
 * completes the operation; if EndOfFrame still finds it handed over, it is failed instead. The
 * first error that rules out a playable scene is kept until TakeStoppingError collects it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneList.h"

namespace hf {

// Loader progress is scaled so that a fully built scene reads 0.9 and only activation gives 1.
// Half the nodes built is 0.55 in the loader and 0.9 * 0.55 = 0.495 here. After a failure the
// loader is gone and this returns 0.
float SceneLoadOperation::Progress() const {
  if (done_) return 1.0f;
  if (!loader_) return 0.0f;
  return 0.9f * loader_->Progress();
}

SceneManager& SceneManager::Get() {
  Engine& e = Engine::Current();
  if (auto* m = e.GetService<SceneManager>()) return *m;
  return *e.AddService(std::unique_ptr<SceneManager>(new SceneManager(e)));
}

SceneManager::~SceneManager() {
  // Scenes still loading belong to no engine; drop them before it goes.
  for (auto& op : queue_) op->loader_.reset();
}

std::shared_ptr<SceneLoadOperation> SceneManager::Start(int buildIndex, bool allow) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  op->allowSceneActivation_ = allow;
  auto list = SceneList::Current();
  if (buildIndex < 0 || buildIndex >= list->Count()) {
    std::string line = "scene " + std::to_string(buildIndex) + " is not in the scene list (" +
                       (list->Count() ? "0.." + std::to_string(list->Count() - 1) : std::string("it is empty")) + ")";
    Log::Error(line);
    op->errors_.push_back(line);
    // A failed operation has no loader, so callers of Start must test failed_ before touching
    // loader_.
    op->failed_ = true;
    Stopping(*op, "");
    return op;
  }
  op->sceneName_ = list->NameOf(buildIndex);
  op->loader_ = std::make_unique<SceneLoader>(SceneList::FileOf(op->sceneName_), op->sceneName_, buildIndex);
  return op;
}

void SceneManager::Collect(SceneLoadOperation& op) {
  // Copied so that the lines outlive the loader, which is dropped when the load ends.
  if (op.loader_) op.errors_ = op.loader_->Errors();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, bool allowSceneActivation) {
  auto op = Start(buildIndex, allowSceneActivation);
  if (!op->failed_) queue_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(int buildIndex) {
  auto op = Start(buildIndex, true);
  if (op->failed_) return op;
  op->loader_->Finish();
  Collect(*op);
  // A copy, because the loader owning this string is reset before it is used.
  std::string missing = op->loader_->MissingFile();
  std::unique_ptr<Scene> scene = op->loader_->TakeScene();
  op->loader_.reset();
  if (!scene) {
    op->failed_ = true;
    Stopping(*op, "");
    return op;
  }
  // A missing prefab is recorded as a stopping error, yet the scene is still activated.
  if (!missing.empty()) Stopping(*op, missing);
  engine_->ActivateScene(std::move(scene));
  op->done_ = true;
  return op;
}

void SceneManager::LateStep(float, float) {
  // Only the first load in line moves; the next one starts once it is active.
  while (!queue_.empty()) {
    auto& op = *queue_.front();
    // The engine has this scene now; the queue waits until the activation is reported or found to
    // be replaced.
    if (op.handedOver_) return;
    SceneLoader& loader = *op.loader_;
    if (!loader.Finished()) {
      loader.Step(nodesPerFrame_);
      Collect(op);
      // The parse has a frame of its own; the last build step may share one with activation.
      if (!loader.Finished()) return;
    }
    if (loader.Failed()) {
      op.failed_ = true;
      Stopping(op, "");
      // op refers to the object held by the front entry, so its loader goes before the pop and op
      // is not used afterwards. The loop then tries the next load in the same frame.
      op.loader_.reset();
      queue_.pop_front();
      continue;
    }
    if (!loader.MissingFile().empty()) Stopping(op, loader.MissingFile());
    // Tested again each frame, so a held scene stays at the front, and blocks later loads, until
    // it is allowed.
    if (!op.allowSceneActivation_) return;
    std::unique_ptr<Scene> scene = loader.TakeScene();
    // Noted before the scene is moved to the engine. The address serves only to recognise the
    // scene and is never dereferenced.
    op.handedOver_ = scene.get();
    engine_->ActivateSceneAtEndOfFrame(std::move(scene));
    return;
  }
}

void SceneManager::OnSceneActivated(Scene& scene) {
  Trace::Emit("scene", std::to_string(scene.BuildIndex()) + " " + scene.Name());
  // Scenes activated by other means, such as LoadScene, do not match and leave the queue alone.
  if (!queue_.empty() && queue_.front()->handedOver_ == &scene) {
    // This copy of the shared pointer keeps the operation alive past the pop, even if nobody else
    // holds it.
    auto op = queue_.front();
    queue_.pop_front();
    op->done_ = true;
    op->handedOver_ = nullptr;
    op->loader_.reset();
  }
}

// Relies on OnSceneActivated having run first: a successful activation has already left the queue
// by then.
void SceneManager::EndOfFrame() {
  // Something else replaced the engine's pending activation: this load's scene is gone.
  if (!queue_.empty() && queue_.front()->handedOver_) {
    auto op = queue_.front();
    queue_.pop_front();
    std::string line = "scene " + std::to_string(op->buildIndex_) + " " + op->sceneName_ +
                       ": its activation was replaced by another scene's";
    Log::Error(line);
    op->errors_.push_back(line);
    op->failed_ = true;
    op->handedOver_ = nullptr;
    op->loader_.reset();
  }
}

void SceneManager::Stopping(const SceneLoadOperation& op, const std::string& missing) {
  // Later errors are ignored until this one is taken, so the first cause is not overwritten.
  if (!stoppingError_.empty()) return;
  if (!missing.empty()) stoppingError_ = missing;
  else if (!op.errors_.empty()) stoppingError_ = op.errors_.front();
  else stoppingError_ = "scene " + std::to_string(op.buildIndex_) + " " + op.sceneName_ + " could not be loaded";
}

std::string SceneManager::TakeStoppingError() {
  std::string e;
  // The swap leaves the member empty, which lets the next load record an error again.
  e.swap(stoppingError_);
  return e;
}

int SceneManager::SceneCount() const { return SceneList::Current()->Count(); }

std::string SceneManager::ActiveSceneName() const { return engine_->ActiveScene().Name(); }

int SceneManager::ActiveSceneBuildIndex() const { return engine_->ActiveScene().BuildIndex(); }

}  // namespace hf
