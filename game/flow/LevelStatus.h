#pragma once
// The base of every mini-game (task) of a level scene. A task is one child of
// the level manager's level parent; its node carries the LevelStatus subclass,
// a box collider for the tap, a child "Canvas" (the start prompt) and a child
// "DonePosition" (where the done effect goes).
//
// Read top to bottom as a task is played: tap → GamePlay → (subclass plays,
// wins or loses through the menu's GameOver; a win sets levelInfo.isDone and
// calls SaveData) → GameDone when the level manager raises OnOverGame with this
// task's name. A skipped task finishes through the skip sequence instead.
//
// The task's record is stored under <scene name><node name>_<levelRounds>, so
// each cycle of the level list starts every task afresh.

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/flow/HandController.h"

/// Kind of task: a Choose task lets the player pick among variants.
enum class LevelType : int32_t { Default = 0, Choose = 1 };
HF_ENUM(LevelType, {"Default", LevelType::Default}, {"Choose", LevelType::Choose})

/// A task's stored record.
struct LevelInfo {
  LevelType levelType = LevelType::Default;
  /// Won or skipped in the current cycle.
  bool isDone = false;
  /// The variant chosen in a Choose task.
  int chooseIndex = 0;
  HF_RECORD(LevelInfo, levelType, isDone, chooseIndex)
};

class LevelStatus : public hf::Component {
  HF_COMPONENT(LevelStatus, hf::Component)
  HF_FIELDS(LevelStatus, levelInfo, playCamera, cameraFieldOfView, isThereTool, toolType)

 public:
  const LevelInfo& GetLevelInfo() const { return levelInfo; }
  /// The preference key of this task's record in the current cycle.
  std::string StorageKey() const;

  /// A box collider, the children "Canvas" and "DonePosition", a camera point, and a
  /// place under a level manager's level parent.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  // --- lifecycle steps subclasses may extend (run the base step first where it applies)

  /// Finds the children "Canvas" and "DonePosition".
  void Awake() override;
  /// Reads the stored record; a task already done this cycle leaves the count and shows done.
  void Start() override;
  void OnEnable() override;
  /// Unsubscribes the three hub handlers.
  void OnDisable() override;
  /// The tap: starts the task unless the pointer is over the UI.
  void OnPointerDown() override;

  // --- overridable steps of the task

  /// Called last in the skip sequence.
  virtual void SkipGame();
  /// The start of play: hides the prompt, hands over to the level manager.
  virtual void GamePlay();
  /// The task ended and the view is back in the room: deactivates the node.
  virtual void GameDone();
  /// Done look of a Default task: deactivates the node.
  virtual void DoneDefaultLevel();
  /// Done look of a Choose task: deactivates the node.
  virtual void DoneChooseLevel();

  /// Stores levelInfo and counts the task done with the level manager. Call after
  /// setting levelInfo.isDone on a win.
  void SaveData();

  /// Shows or hides the start prompt and switches the tap collider with it.
  void SetTappable(bool on);

  LevelInfo levelInfo;
  /// Camera point under which the mini-game camera sits while the task is played.
  hf::Ptr<hf::Node> playCamera;
  /// Lens field of view of the mini-game camera for this task, degrees.
  float cameraFieldOfView = 60;
  /// Child "DonePosition".
  hf::Ptr<hf::Node> donePosition;
  /// Child "Canvas": the start prompt.
  hf::Ptr<hf::Node> canvas;

 private:
  void LoadData();
  void LevelDone();
  // Hub handlers.
  void PlayGame();
  void OverGame(std::string target);
  void SkipGame(std::string target);
  void RunSkipSequence();
  void TraceDone();

  bool isThereTool = false;
  ToolType toolType = ToolType::Hammer;
  bool tracedDone = false;
};
