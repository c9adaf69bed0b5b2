#pragma once
// What the mini-game tests share: a small level (tests/fixtures/minigames/
// LevelBase.json: level manager, hand with its tools, cameras, menu) into which
// a test places the real task and appliance prefabs of content/, input through
// the real pointer path, the trace, and the scene checks; and what every family's
// tests do alike: load its task, check a broken scene, reload a finished task, autoplay.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflect.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/MenuManager.h"
#include "support/Cases.h"
#include "support/TraceLines.h"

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
  /// Overrides on the task prefab, as a scene file's "set" ({"Path/In/Prefab": {...}}).
  hf::Json set = nullptr;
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
  /// Autoplay until the task's "won" line, failing with the task's trace when it does not come.
  ::testing::AssertionResult AutoplayWins(LevelStatus* task, double maxSeconds);
  bool HasTrace(const std::string& prefix) const { return hftest::HasTrace(trace, prefix); }

  /// Trace lines of one kind with the time cut off ("task Microwave start").
  std::vector<std::string> TraceOf(const std::string& kind) const { return hftest::TraceOf(trace, kind); }
  /// Every fault the scene's components report, as `homefix validate` would list them.
  std::vector<std::string> Faults();
  /// The faults that mention `own` (a task's node name or path), the others being the small level's.
  std::vector<std::string> FaultsOf(const std::string& own);
  /// Loads `scene`: the faults mentioning `own` must be exactly one, and it must hold `fault`.
  void ExpectOnlyFault(const hf::Json& scene, const std::string& own, const std::string& fault);
  /// The same where one change breaks more than one thing: one of the faults must hold `fault`.
  void ExpectFault(const hf::Json& scene, const std::string& own, const std::string& fault);

  double frameTime = 1.0 / 60.0;
  hf::Engine engine{std::make_unique<StepClock>(&frameTime), 11};
  GameManager* game = nullptr;
  MenuManager* menu = nullptr;
  std::vector<std::string> trace;
  std::vector<std::string> errors;
};

/// "set" overrides of fields of one component on a prefab's node ("." is the prefab's root):
/// SetFields("Barbell", {{"dumbbellPlateList", hf::Json::array()}}).
hf::Json SetFields(const std::string& component, hf::Json fields, const std::string& path = ".");

/// A task's record as stored once it is done ({"levelType":1,"isDone":true,"chooseIndex":0}).
std::string DoneRecord(int levelType, int chooseIndex = 0);

/// One way to break a family's scene, and words of the one fault its checks must report.
struct BrokenScene : Case {
  /// Overrides on the task prefab, as a scene file's "set".
  hf::Json set;
  std::string fault;
  /// False where the change breaks more than this one thing, so other faults come too.
  bool alone = true;
};

/// The same for a change "set" cannot make (taking a key or a child away): made to the
/// task prefab's own JSON.
struct BrokenPrefab : Case {
  std::function<void(hf::Json& task)> change;
  std::string fault;
};

/// A task stored as done in a level of `levelType`, and whether the look it shows then is on.
struct DoneLook : Case {
  int levelType;
  bool shown;
};

/// A family's fixture: the small level with one task of type `T` placed as `placement`.
/// `own` picks the family's faults out of the level's (a name or path in them).
template <class T>
class FamilyTest : public MiniGameTest {
 protected:
  FamilyTest(Placement placement, std::string own) : placement(std::move(placement)), own(std::move(own)) {}

  /// Loads the level with the task as placed, finds it, then calls Loaded().
  void LoadTask() { LoadTask(placement); }
  void LoadTask(const Placement& p) { LoadTaskScene(SceneJson({p})); }
  /// The same with overrides on the task prefab, as a scene file's "set".
  void LoadTaskWith(const hf::Json& set) { LoadTask(With(set)); }
  void LoadTaskScene(const hf::Json& scene) {
    ASSERT_NO_FATAL_FAILURE(LoadJson(scene));
    task = Task<T>(placement.task);
    ASSERT_TRUE(task) << "no " << placement.task << " in the level";
    Loaded();
  }
  /// What a family finds in the level once loaded (its model's nodes, say).
  virtual void Loaded() {}

  /// The placement with overrides on the task prefab.
  Placement With(const hf::Json& set) const {
    Placement p = placement;
    if (p.set.is_object()) p.set.update(set);
    else p.set = set;
    return p;
  }
  /// The placement with the task prefab's JSON, changed, in place of the prefab.
  Placement WithPrefab(const std::function<void(hf::Json& task)>& change) const {
    Placement p = placement;
    p.taskNode = PrefabJson(placement.task);
    change(p.taskNode);
    return p;
  }

  /// Taps the task and steps until it takes input.
  void TapAndWaitForPlay(int maxFrames = 300) {
    Tap(task->GetNode());
    for (int i = 0; i < maxFrames && !task->IsPlay(); ++i) engine.Step();
    ASSERT_TRUE(task->IsPlay());
  }

  // --- the scene checks
  std::vector<std::string> OwnFaults() { return FaultsOf(own); }
  void ExpectReported(const BrokenScene& c) {
    if (c.alone) ExpectOnlyFault(SceneJson({With(c.set)}), own, c.fault);
    else ExpectFault(SceneJson({With(c.set)}), own, c.fault);
  }
  void ExpectReported(const BrokenPrefab& c) { ExpectOnlyFault(SceneJson({WithPrefab(c.change)}), own, c.fault); }

  // --- a finished task loaded again
  /// The key the task's record is stored under in the small level.
  std::string Key() const { return "MiniLevel" + placement.task + "_0"; }
  /// Loads the level again with the task stored as done: the task node is hidden from
  /// the first frames on and the level has no game left to count for it.
  void Reload() { Reload(SceneJson({placement})); }
  void Reload(const hf::Json& scene) {
    ASSERT_NO_FATAL_FAILURE(LoadTaskScene(scene));
    Frames(2);
    EXPECT_FALSE(task->GetNode()->ActiveSelf()) << "a done task is not offered again";
    EXPECT_EQ(game->CurLevelGameCount(), 0);
  }
  /// Stores the task as done in a level of `levelType`, then reloads.
  void ReloadDone(int levelType) {
    hf::Prefs::SetString(Key(), DoneRecord(levelType));
    Reload();
  }

  T* task = nullptr;
  const Placement placement;
  const std::string own;
};

}  // namespace hftest
