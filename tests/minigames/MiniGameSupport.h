#pragma once
// What the mini-game tests share: a small level (tests/fixtures/minigames/
// LevelBase.json: level manager, hand with its tools, cameras, menu) into which
// a test places the real task and appliance prefabs of content/, input through
// the real pointer path, the trace, and the scene checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/MenuManager.h"

class AudioManager;
class AutoplayStrategy;

namespace hftest {

/// Frame time the test can change between frames (seconds per frame).
class StepClock final : public hf::Clock {
 public:
  explicit StepClock(const double* step) : step_(step) {}
  double NextFrameDelta() override { return *step_; }

 private:
  const double* step_;
};

/// One task placed in the level: its prefab under the level parent and, when named,
/// its appliance prefab as a root of the scene, both at the same pose.
struct Placement {
  std::string task;
  std::string model;
  hf::Vector3 position;
  hf::Vector3 rotation;
  /// When set, this node (a prefab's content, perhaps changed) is placed instead of the task prefab.
  hf::Json taskNode = nullptr;
};

class MiniGameTest : public ::testing::Test {
 public:
  /// The node a prefab file holds, to change before placing it.
  static hf::Json PrefabJson(const std::string& name);
  /// The node at a slash path of child names below `node` in such JSON (throws when absent).
  static hf::Json& NodeAt(hf::Json& node, const std::string& path);

 protected:
  void SetUp() override;
  void TearDown() override;

  /// The run's sound player, as the loading scene makes it, with the real sound table.
  AudioManager* AddAudio();

  /// Builds the level with these tasks and activates it; then runs the tasks' first frame.
  void Load(const std::vector<Placement>& tasks);
  /// The scene text Load would build (also used to tweak prefab values per test).
  static hf::Json SceneJson(const std::vector<Placement>& tasks);
  void LoadJson(const hf::Json& scene);

  template <class T>
  T* Task(const std::string& name) {
    hf::Node* n = Find("/LevelBase/Level/" + name);
    return n ? n->GetComponent<T>() : nullptr;
  }
  hf::Node* Find(const std::string& path) { return engine.ActiveScene().Find(path); }

  // --- the finger
  /// The screen point of a node's collider centre (or its position) through the main camera.
  hf::Vector2 ScreenPointOf(const hf::Node* n) const;
  void Down(hf::Vector2 at);
  void Up(hf::Vector2 at);
  void MoveTo(hf::Vector2 at);
  /// Press and release, a frame each.
  void Tap(hf::Vector2 at);
  void Tap(const hf::Node* n) { Tap(ScreenPointOf(n)); }
  /// A UI click at the centre of the button's rectangle.
  void Click(const hf::Button* b);
  void Seconds(double s) { engine.RunSeconds(s); }
  void Frames(int n) { engine.RunFrames(n); }

  /// Taps `task`, then lets its autoplay strategy play every frame until a trace line
  /// starts with `until` (after the time field) or `maxSeconds` have passed. True when it came.
  bool Autoplay(LevelStatus* task, const std::string& until, double maxSeconds);
  bool HasTrace(const std::string& prefix) const;

  /// Trace lines of one kind with the time cut off ("task Microwave start").
  std::vector<std::string> TraceOf(const std::string& kind) const;
  /// Every fault the scene's components report, as `homefix validate` would list them.
  std::vector<std::string> Faults();

  double frameTime = 1.0 / 60.0;
  hf::Engine engine{std::make_unique<StepClock>(&frameTime), 11};
  GameManager* game = nullptr;
  MenuManager* menu = nullptr;
  std::vector<std::string> trace;
  std::vector<std::string> errors;
};

}  // namespace hftest
