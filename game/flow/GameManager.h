#pragma once
// The level manager of one level scene: turns the room camera on one-finger
// swipes while no task is played, counts the level's tasks, moves the view
// between the room and a task's camera, brings the player's hand in and out
// with the right tool, and after the last task photographs the finished room
// and starts the menu's level-done sequence.
//
// Runs before the scene's other components (execution order -10), so the tasks
// find it registered, with its count made, on their own creation step.

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RawImage.h"
#include "game/flow/HandController.h"
#include "game/flow/LevelStatus.h"
#include "game/foundation/Singleton.h"

class GameManager : public Singleton<GameManager> {
  HF_COMPONENT(GameManager, Singleton<GameManager>)
  HF_FIELDS(GameManager, mainCamera, gameCamera, doneImage, playerHand, rightHand, leftHand, doneEffect,
            toolsParent, levelParent, minRotate, maxRotate)

 public:
  int ExecutionOrder() const override { return -10; }

  // --- scene fields
  /// The room camera (a virtual camera); swipes drive its local Euler angles.
  hf::Ptr<hf::Node> mainCamera;
  /// The mini-game camera (a virtual camera); placed under each task's camera point.
  hf::Ptr<hf::Node> gameCamera;
  /// Shows the finished-room picture at the end of the level.
  hf::Ptr<hf::RawImage> doneImage;
  hf::Ptr<HandController> playerHand;
  /// The bare hands some mini-games animate.
  hf::Ptr<hf::Node> rightHand;
  hf::Ptr<hf::Node> leftHand;
  /// Template of the task-done effect.
  hf::Ptr<hf::Node> doneEffect;
  /// Parent of the tool models.
  hf::Ptr<hf::Node> toolsParent;
  /// Parent of the level's tasks; each child is one task.
  hf::Ptr<hf::Node> levelParent;
  /// Bounds of the room camera's yaw, degrees.
  float minRotate = 65;
  float maxRotate = 115;

  /// Degrees of yaw per pixel of finger movement.
  static constexpr float rotateSpeed = 0.1f;

  // --- properties
  HandController* PlayerHand() const { return playerHand.Get(); }
  hf::Node* RightHand() const { return rightHand.Get(); }
  hf::Node* LeftHand() const { return leftHand.Get(); }
  hf::Node* GameCamera() const { return gameCamera.Get(); }
  const std::string& CurGameName() const { return curGameName; }
  /// Tasks of this level not yet done.
  int CurLevelGameCount() const { return curLevelGameCount; }
  void SetCurLevelGameCount(int count) { curLevelGameCount = count; }
  /// True while a task is played (and once the level is done): swipes are ignored.
  bool IsPlay() const { return isPlay; }
  /// Current pitch (x) and yaw (y) of the room camera, degrees.
  hf::Vector2 Offs() const { return offs; }
  hf::Vector3 DefaultRotate() const { return defaultRotate; }

  // --- what the tasks and the menu call

  /// A task starts: the hand moves away (and back, unless a Choose task).
  void GamePlay(LevelType levelType, const std::string& gameName);
  /// Hides every tool at once; `showAnim` seconds later shows the tool of `toolType`.
  /// A value outside 0..9 only hides.
  void SwitchTool(ToolType toolType, float showAnim);
  /// Places the mini-game camera under `target` with the given lens and makes it the live view.
  void SetGameCamera(hf::Node* target, float cameraFieldOfView, bool isAnim);
  /// Back to the room view: 1 s wait, 1 s turn home, then CheckLevelIsDone 1 s later.
  void NextGame();
  /// One task is done; the last one advances the progression at once.
  void GameDone();
  /// Every task of the level was stored done before the scene loaded, the progression not
  /// yet advanced past it: advances it as the last task's save would have, then shows the
  /// finished room and the level-done sequence.
  void LevelDoneOnLoad();
  /// A copy of the done effect under `target` (a task's "DonePosition").
  hf::Node* CreateDoneEffect(hf::Node* target);
  /// The hands back where they were, rest pose, no tool.
  void SetHandDefaultPosition();

  /// Every scene field set, the cameras virtual cameras, and a "DoneModel" with "Models"
  /// and "Camera" in the scene.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CheckLevelIsDone();
  void ShowLevelDone();
  void HideTools();

  bool isPlay = false;
  hf::Vector3 defaultRotate;
  hf::Vector2 offs;
  std::string curGameName;
  int curLevelGameCount = 0;
  hf::Vector3 leftHandDefaultPos;
  hf::Vector3 leftHandDefaultRotate;
  hf::Vector3 rightHandDefaultPos;
  hf::Vector3 rightHandDefaultRotate;
  int switchCalls = 0;  // names each delayed tool switch, so none replaces another
};
