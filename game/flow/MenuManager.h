#pragma once
// The overlay of a level scene: the skip button, the game-over panel with its
// next and restart buttons (and the interstitial that may run between a task
// and the next step), the level-done sequence with the finished-room
// photograph and "Continue", and the way to the build scene.
//
// Nodes below the menu's own node, found on creation:
//   "GameOver"        the panel: "Mask" (image), "Title" (anchored), "Title/Victory",
//                     "Title/Lose", "Btn", "Btn/NextBtn" (button + canvas group),
//                     "Btn/RestartBtn" (button)
//   "Photograph"      shown once the photograph is taken
//   "LevelDoneAnim"   a slider that fills and empties before the photograph
//   "LevelCompleted"  the panel: "Mask" (image), "Title" (anchored), "Photo",
//                     "Photo/Image" (raw image), "Continue" (button)
//   "SkipBtn"         button with a canvas group
//   "Build", "Settings", "SettingsDetail"
// and, where the scene has them (a scene without them plays on without):
//   "TaskHint"        the one line of what to do while a task is played; its
//                     "Label" carries the LocalizedText the task's term goes on;
//                     "RoomLabel" gives it its place meanwhile
//   "GameOver/Title/Reason"  why a lost task was lost ("Label" as above)
//   "PhotoBackdrop"   a raw image under everything, showing the photograph's still
//                     in place of the room (which stops drawing) once it is taken
//   "FirstHints/Swipe", "FirstHints/Tap"  the first level's hints; "Tap/Pointer"
//                     is put on the screen point of a task still to do, and
//                     "Swipe/Finger" and "Tap/Pointer/Hand" are animated
// and anywhere in the scene a node "DoneCamera" with a child "Camera" (a camera).
//
// The next, restart and build buttons are wired here unless the scene binds them
// itself (to ShowInterstitialAdNext, ShowInterstitialAdRestart, GotoBuild).

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/flow/AdService.h"
#include "game/foundation/Singleton.h"

class MenuManager : public Singleton<MenuManager> {
  HF_COMPONENT(MenuManager, Singleton<MenuManager>)

 public:
  /// Fades the skip button in. Called by each mini-game when its play begins; the
  /// button takes clicks from here until its fade-out starts (task end or skip).
  void GamePlay();
  /// Ends the current task as won or lost; ignored while an end or a skip is handled.
  /// A lost task may say why with `reasonTerm`, a localization term.
  void GameOver(bool isVictory, const std::string& reasonTerm = {});
  /// Shows the one line of what to do (a localization term) until the task ends.
  void ShowTaskHint(const std::string& term);
  void HideTaskHint();
  /// Fades the next button in and makes it usable. Called by the reward panel.
  void ShowNextBtn();
  /// The next button: sound, then next (perhaps after an interstitial).
  void ShowInterstitialAdNext();
  /// The restart button: sound, then restart (perhaps after an interstitial).
  void ShowInterstitialAdRestart();
  /// Hides the panel and returns the level to the room.
  void NextGame();
  /// Reloads the active level scene.
  void RestartGame();
  /// The level-done sequence; "Continue" loads the next level.
  void LevelDoneAnim();
  /// Covers the screen and loads the build scene (the last of the list).
  void GotoBuild();

  /// True while a task end or a skip is being handled.
  bool IsDone() const { return isDone; }
  /// The skip button is shown and takes clicks.
  bool IsSkipShown() const { return isSkipShown; }
  const hf::TweenSequence& GameOverAnim() const { return gameOverAnim; }
  /// The level-done sequence, once LevelDoneAnim has started it.
  const hf::TweenSequence& LevelDoneSequence() const { return levelDoneAnim; }
  /// The photograph's render texture, once LevelDoneAnim has made it.
  const std::shared_ptr<hf::RenderTexture>& PhotoTexture() const { return photoTexture; }
  hf::Button* SkipBtn() const { return skipBtn.Get(); }
  /// The first level's hints are up.
  bool IsSwipeHintShown() const { return isSwipeHint; }
  bool IsTapHintShown() const { return isTapHint; }
  /// The first level's hints, once gone, stay gone for the run (a restart reloads
  /// the scene); this brings them back, for a fresh run in one process.
  static void ForgetFirstHints() { swipeHintGone = tapHintGone = false; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void AddGameCount(bool isVictory);
  void ClickSkip();
  void SkipAction();
  void HideSkipBtn();
  void BuildGameOverAnim();
  void ResetGameOver();
  void WireButton(hf::Node* node, const char* method, void (MenuManager::*action)());
  hf::Node* Part(const char* path) const;
  hf::CanvasGroup* SkipGroup() const;
  void ShowFirstHints();
  void HideSwipeHint();
  void HideTapHint();
  void HideFirstHints();
  void PlaceTapHint();
  // Hub handlers: a task was tapped; the room is back after a task.
  void PlayGame();
  void OverGame(std::string target);
  /// Shows again what the tap on a task hid.
  void RoomBack();
  /// Puts the photograph's still behind it in place of the live room.
  void StillRoomBehindPhotograph();

  hf::Ptr<hf::Node> gameOver;
  hf::Ptr<hf::Node> donePhotograph;
  hf::Ptr<hf::Slider> doneSlider;
  hf::Ptr<hf::Node> levelCompleted;
  hf::Ptr<hf::Button> skipBtn;
  hf::TweenSequence gameOverAnim;
  hf::TweenSequence levelDoneAnim;
  std::shared_ptr<hf::RenderTexture> photoTexture;
  bool isDone = false;
  bool isSkipShown = false;
  bool continuePressed = false;
  bool isSwipeHint = false;
  bool isTapHint = false;
  /// The room camera's yaw when the swipe hint came up; a swipe moves it away.
  float hintYaw = 0;
  static inline bool swipeHintGone = false;
  static inline bool tapHintGone = false;
};
