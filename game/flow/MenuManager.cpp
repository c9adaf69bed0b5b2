/*
 * Runs the UI around the tasks of a level: gesture hints, the skip button, the win/lose panel and
 * the closing photograph sequence. Awake caches nodes and wires buttons, Start prepares the
 * panel's animation and the hints, and the tasks' start and end arrive as BaseAction events. The
 * flag isDone ties the endings together: GameOver or ClickSkip sets it and ignores further endings
 * until the next game, a restart, a finished skip or a closed ad clears it. One reusable tween
 * sequence opens the panel forwards and closes it backwards, and its rewind callback restores the
 * panel's resting state.
 */
#include "game/flow/MenuManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Trace.h"
#include "engine/data/SceneMethods.h"
#include "engine/data/Validation.h"
#include "engine/localization/LocalizedText.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/TransitionAnim.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/LocalData.h"
#include "game/services/AudioManager.h"

namespace {
// Without an AudioManager in the scene the sound is simply left out.
void Play(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

void SetActive(hf::Node* node, bool on) {
  if (node) node->SetActive(on);
}

// Passes a null node through as a null component, so a lookup by path and a component query can be
// chained with a single test at the end.
template <class T>
T* On(hf::Node* node) {
  return node ? node->GetComponent<T>() : nullptr;
}

// Does not test for null, unlike On: Validate calls it only after the node has been found. As a
// plain function template it can be stored in the table there as a function pointer.
template <class T>
bool Has(const hf::Node* node) {
  return node->GetComponent<T>() != nullptr;
}

/// Puts `term` on the LocalizedText of `node`'s "Label" and shows the node; hides it for no term.
void ShowTerm(hf::Node* node, const std::string& term) {
  // A node without a usable "Label" is hidden as well, so an empty box is never shown in place of
  // a text.
  if (!node) return;
  hf::LocalizedText* text = On<hf::LocalizedText>(node->Find("Label"));
  if (term.empty() || !text) {
    node->SetActive(false);
    return;
  }
  text->SetTerm(term);
  node->SetActive(true);
}

// Returns a reference, so the fallback is a static string that outlives the call when there is no
// GameManager.
const std::string& CurGameName() {
  static const std::string none;
  GameManager* game = GameManager::Instance();
  return game ? game->CurGameName() : none;
}
}  // namespace

// Looks the path up afresh on each call, relative to this component's node, and gives null when
// nothing is there. Callers pass the result to SetActive, On or RectTransform::Of, or test it
// themselves.
hf::Node* MenuManager::Part(const char* path) const { return GetNode()->Find(path); }

hf::CanvasGroup* MenuManager::SkipGroup() const { return skipBtn ? skipBtn->GetComponent<hf::CanvasGroup>() : nullptr; }

// ------------------------------------------------------------------ creation

void MenuManager::Awake() {
  Singleton::Awake();
  // Must follow Singleton::Awake, which settles Instance(). Going on in a duplicate would wire its
  // buttons too.
  if (Instance() != this) return;  // a second copy is on its way out
  gameOver = Part("GameOver");
  donePhotograph = Part("Photograph");
  doneSlider = On<hf::Slider>(Part("LevelDoneAnim"));
  levelCompleted = Part("LevelCompleted");
  skipBtn = On<hf::Button>(Part("SkipBtn"));

  // Added without looking for a scene binding: ClickSkip is not among the scene methods registered
  // at the end, unlike the three actions wired below.
  if (hf::Button* skip = skipBtn.Get()) skip->onClick.Add(WhileAlive(&MenuManager::ClickSkip));
  WireButton(Part("GameOver/Btn/NextBtn"), "ShowInterstitialAdNext", &MenuManager::ShowInterstitialAdNext);
  WireButton(Part("GameOver/Btn/RestartBtn"), "ShowInterstitialAdRestart", &MenuManager::ShowInterstitialAdRestart);
  WireButton(Part("Build"), "GotoBuild", &MenuManager::GotoBuild);
}

// Adds `action` to the button's click unless the scene already lists `method` among the button's
// calls. The two arguments must name the same method, or the duplicate test compares the wrong
// thing.
void MenuManager::WireButton(hf::Node* node, const char* method, void (MenuManager::*action)()) {
  hf::Button* button = On<hf::Button>(node);
  if (!button) return;
  // A scene that binds the call itself keeps it; wiring it here too would run it twice a click.
  for (const hf::UiCall& call : button->onClickCalls)
    if (call.method == method) return;
  button->onClick.Add(WhileAlive(action));
}

// Comes after Awake because the animation is built from the gameOver node cached there.
void MenuManager::Start() {
  BuildGameOverAnim();
  ShowFirstHints();
}

// Paired with OnDisable, so a disabled menu does not react to tasks starting or ending and
// enabling it again does not subscribe twice.
void MenuManager::OnEnable() {
  BaseAction::OnPlayGame.Subscribe(this, &MenuManager::PlayGame);
  BaseAction::OnOverGame.Subscribe(this, &MenuManager::OverGame);
}

void MenuManager::OnDisable() {
  BaseAction::OnPlayGame.Unsubscribe(this, &MenuManager::PlayGame);
  BaseAction::OnOverGame.Unsubscribe(this, &MenuManager::OverGame);
}

void MenuManager::BuildGameOverAnim() {
  // Start and GameOver both call this; the test keeps a single sequence, and the call in GameOver
  // covers a task that ends before Start has run.
  if (gameOverAnim.IsValid()) return;
  // The parts are all inserted at 1 s and last 0.5 s, so the panel stands complete at 1.5 s. A
  // part missing from the scene is left out and the rest still plays.
  hf::TweenSequence seq = hf::Tweens::Sequence();
  hf::Node* panel = gameOver.Get();
  if (auto* mask = On<hf::Image>(panel ? panel->Find("Mask") : nullptr))
    seq.Insert(1, hf::UiTweens::Fade(mask, 0.5f, 0.5f).SetEase(hf::Ease::Linear));
  if (auto* title = hf::RectTransform::Of(panel ? panel->Find("Title") : nullptr))
    seq.Insert(1, hf::UiTweens::AnchorPos(title, {0, -800}, 0.5f).SetEase(hf::Ease::OutBack));
  if (hf::Node* btn = panel ? panel->Find("Btn") : nullptr)
    seq.Insert(1, hf::Tweens::Scale(btn, 1, 0.5f).SetEase(hf::Ease::OutBack));
  // Auto-kill is off because NextGame plays the same sequence backwards later; the pause keeps the
  // panel hidden until GameOver plays it forward.
  gameOverAnim = seq.OnStart(WhileAlive([this] { SetActive(gameOver.Get(), true); }))
                     .OnRewind(WhileAlive(&MenuManager::ResetGameOver))
                     .SetAutoKill(false)
                     .Pause();
}

// Registered as the rewind callback of gameOverAnim. Hides both outcomes together, since the next
// task may end the other way, and then brings the room's controls back.
void MenuManager::ResetGameOver() {
  SetActive(gameOver.Get(), false);
  SetActive(Part("GameOver/Title/Victory"), false);
  SetActive(Part("GameOver/Btn/NextBtn"), false);
  SetActive(Part("GameOver/Title/Lose"), false);
  SetActive(Part("GameOver/Btn/RestartBtn"), false);
  SetActive(Part("GameOver/Title/Reason"), false);
  // Leaves the next button transparent and unclickable, the state from which ShowNextBtn fades it
  // in for the following win.
  hf::Node* next = Part("GameOver/Btn/NextBtn");
  if (auto* button = On<hf::Button>(next)) button->SetInteractable(false);
  if (auto* group = On<hf::CanvasGroup>(next)) group->SetAlpha(0);
  RoomBack();
}

// A skipped task has no panel to slide back: the room's return gives back what the tap hid.
// After the level's last task the level-done sequence, which follows at once, hides it again.
void MenuManager::OverGame(std::string) { RoomBack(); }

void MenuManager::RoomBack() { SetActive(Part("Build"), true); }

// ------------------------------------------------------------------ during a task

void MenuManager::GamePlay() {
  // Set at once, not at the end of the fade, so a tap during the half second of fading in already
  // counts.
  isSkipShown = true;
  if (hf::CanvasGroup* group = SkipGroup()) hf::UiTweens::Fade(group, 1, 0.5f);
}

void MenuManager::HideSkipBtn() {
  // Cleared before the fade, so ClickSkip refuses taps while the button is still partly visible.
  isSkipShown = false;
  if (hf::CanvasGroup* group = SkipGroup()) hf::UiTweens::Fade(group, 0, 0.5f);
}

void MenuManager::ClickSkip() {
  // The button stays in the corner at alpha 0 between tasks and still takes rays, so a
  // tap there would otherwise skip a task that is over or not yet begun.
  if (!isSkipShown || isDone) return;
  // Set before the ad opens: a GameOver call from the task while the ad is up is then ignored, as
  // is a second tap on the button.
  isDone = true;
  AdService::ShowRewardedAd(WhileAlive(&MenuManager::SkipAction),
                            // Closed without the reward: the task goes on, so its own end and the skip
                            // button must work again.
                            WhileAlive([this] { isDone = false; }));
}

void MenuManager::SkipAction() {
  isSkipShown = false;
  // While the button fades, isDone stays set for half a second, so a GameOver call from the task
  // being skipped opens no panel. Without a CanvasGroup there is no fade to wait for and the flag
  // is cleared at once.
  if (hf::CanvasGroup* group = SkipGroup())
    hf::UiTweens::Fade(group, 0, 0.5f).OnComplete(WhileAlive([this] { isDone = false; }));
  else
    isDone = false;
  HideTaskHint();
  BaseAction::SkipGame(CurGameName());
}

void MenuManager::ShowTaskHint(const std::string& term) {
  ShowTerm(Part("TaskHint"), term);
  // The line takes the room label's place in the top bar while the task is played.
  if (hf::Node* hint = Part("TaskHint"); hint && hint->ActiveSelf()) SetActive(Part("RoomLabel"), false);
}

void MenuManager::HideTaskHint() {
  hf::Node* hint = Part("TaskHint");
  // Without this test, a call made while no hint is up would switch the room label on even if
  // something else had hidden it.
  if (!hint || !hint->ActiveSelf()) return;
  hint->SetActive(false);
  SetActive(Part("RoomLabel"), true);
}

// ------------------------------------------------------------------ the first level's hints

void MenuManager::ShowFirstHints() {
  // Only the very first level of the first cycle teaches the two gestures.
  bool first = LocalData::levelRounds == 0 && LocalData::curLevelIndex == 0;
  GameManager* game = GameManager::Instance();
  // The conditions include a non-null `game`, which is why the block below can use it without
  // another test. A hint whose node is missing from the scene stays off.
  isSwipeHint = first && !swipeHintGone && Part("FirstHints/Swipe") && game && !game->IsPlay();
  isTapHint = first && !tapHintGone && Part("FirstHints/Tap") && game && !game->IsPlay();
  SetActive(Part("FirstHints"), isSwipeHint || isTapHint);
  SetActive(Part("FirstHints/Swipe"), isSwipeHint);
  SetActive(Part("FirstHints/Tap"), isTapHint);
  if (isSwipeHint) {
    // The yaw at which the hint appears; LateUpdate measures the player's turn against it.
    hintYaw = game->Offs().y;
    if (auto* finger = hf::RectTransform::Of(Part("FirstHints/Swipe/Finger"))) {
      // The finger's placed position is one end of the swing and its mirror image the other:
      // placed at x = 120, it starts at -120 and travels to 120 and back, 1.1 s each way, until
      // the tween is killed.
      hf::Vector2 at = finger->AnchoredPosition();
      finger->SetAnchoredPosition({-at.x, at.y});
      hf::UiTweens::AnchorPosX(finger, at.x, 1.1f).SetEase(hf::Ease::InOutSine).SetLoops(-1, hf::LoopType::Yoyo);
    }
  }
  if (isTapHint) {
    // Places the pointer before the hint is first drawn; LateUpdate keeps it in place from then
    // on.
    PlaceTapHint();
    if (auto* hand = hf::RectTransform::Of(Part("FirstHints/Tap/Pointer/Hand"))) {
      // Back and forth between its rest and the point itself, as a finger taps.
      hf::UiTweens::AnchorPos(hand, {0, 0}, 0.45f)
          .SetEase(hf::Ease::InOutSine)
          .SetLoops(-1, hf::LoopType::Yoyo);
    }
    if (hf::Node* ring = Part("FirstHints/Tap/Pointer/Ring"))
      hf::Tweens::Scale(ring, 1.35f, 0.9f).SetEase(hf::Ease::OutQuad).SetLoops(-1, hf::LoopType::Restart);
  }
}

void MenuManager::LateUpdate() {
  // Turning the room retires only the swipe hint; the tap hint stays until a task is started. The
  // turn counts in either direction: from a yaw of 10, 12 keeps the hint and 14 or 6 removes it.
  if (isSwipeHint) {
    GameManager* game = GameManager::Instance();
    // A few degrees of turn: the player has found the swipe.
    if (game && std::abs(game->Offs().y - hintYaw) > 3) {
      swipeHintGone = true;
      HideSwipeHint();
    }
  }
  if (isTapHint) PlaceTapHint();
}

void MenuManager::PlaceTapHint() {
  // Follows the first task still to do, as the room turns under it.
  GameManager* game = GameManager::Instance();
  hf::Node* tasks = game ? game->levelParent.Get() : nullptr;
  hf::RectTransform* pointer = hf::RectTransform::Of(Part("FirstHints/Tap/Pointer"));
  hf::Camera* cam = hf::Camera::Main();
  auto* canvas = GetNode()->GetComponentInParent<hf::Canvas>();
  // Leaves the pointer where it was when something it depends on is absent, as it also does when
  // no task passes the tests below.
  if (!tasks || !pointer || !cam || !canvas) return;
  // Child order decides which task is pointed at: the first that is active, unfinished, has a box
  // and lies in front of the camera.
  for (int i = 0; i < tasks->ChildCount(); ++i) {
    hf::Node* task = tasks->GetChild(i);
    auto* status = task->GetComponent<LevelStatus>();
    auto* box = task->GetComponent<hf::BoxCollider>();
    if (!task->ActiveInHierarchy() || !status || status->IsOver() || !box) continue;
    hf::Vector3 screen = cam->WorldToScreenPoint(box->WorldCenter());
    if (screen.z <= 0) continue;  // behind the camera
    // Turns screen pixels into canvas units: at a scale of 2, the point (600, 400) becomes (300,
    // 200). A scale of zero or less counts as 1, which avoids dividing by zero.
    float scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    pointer->SetAnchoredPosition({screen.x / scale, screen.y / scale});
    return;
  }
}

void MenuManager::HideSwipeHint() {
  isSwipeHint = false;
  // The swing loops without end, so it has to be killed here; hiding the node does not finish it.
  if (auto* finger = hf::RectTransform::Of(Part("FirstHints/Swipe/Finger"))) hf::Tweens::Kill(finger);
  SetActive(Part("FirstHints/Swipe"), false);
}

void MenuManager::HideTapHint() {
  isTapHint = false;
  if (auto* hand = hf::RectTransform::Of(Part("FirstHints/Tap/Pointer/Hand"))) hf::Tweens::Kill(hand);
  if (hf::Node* ring = Part("FirstHints/Tap/Pointer/Ring")) hf::Tweens::Kill(ring);
  SetActive(Part("FirstHints/Tap"), false);
}

// Does nothing when no hint is showing, so the "gone" flags are set only by a player who has
// actually seen one.
void MenuManager::PlayGame() {
  // A task tapped: both gestures are known; neither comes back on this level or the next.
  if (!isSwipeHint && !isTapHint) return;
  swipeHintGone = tapHintGone = true;
  HideFirstHints();
}

void MenuManager::HideFirstHints() {
  HideSwipeHint();
  HideTapHint();
  SetActive(Part("FirstHints"), false);
}

void MenuManager::GameOver(bool isVictory, const std::string& reasonTerm) {
  // The first result wins. A task reporting a loss just after its win, or any result during a
  // skip, changes nothing.
  if (isDone) return;
  isDone = true;
  hf::Trace::Emit("task", CurGameName() + (isVictory ? " won" : " lost"));
  HideSkipBtn();
  HideTaskHint();
  if (isVictory) {
    SetActive(Part("GameOver/Title/Victory"), true);
    SetActive(Part("GameOver/Btn/NextBtn"), true);
    Play(AudioType::Victory);
    // Raised for a win only; NextGame sends the matching false once the panel is left.
    BaseAction::LevelDone(true);
  } else {
    SetActive(Part("GameOver/Title/Lose"), true);
    SetActive(Part("GameOver/Btn/RestartBtn"), true);
    ShowTerm(Part("GameOver/Title/Reason"), reasonTerm);
    // The tween is used for its completion: the fail sound comes after 2 s, half a second after
    // the panel has settled.
    hf::Tweens::Scale(GetNode(), 1, 2).OnComplete([] { Play(AudioType::Fail); });
  }
  BuildGameOverAnim();
  gameOverAnim.PlayForward();
}

// Second half of the next button's appearance: GameOver only activates the node, still at alpha 0.
// Clicks are accepted once the 0.4 s fade is over, so an early tap cannot confirm a button not yet
// fully visible.
void MenuManager::ShowNextBtn() {
  hf::Node* next = Part("GameOver/Btn/NextBtn");
  // Held as an hf::Ptr and tested again in the callback, because the button may be gone by the
  // time the fade ends.
  hf::Ptr<hf::Button> button(On<hf::Button>(next));
  hf::CanvasGroup* group = On<hf::CanvasGroup>(next);
  if (!group) {
    if (button) button->SetInteractable(true);
    return;
  }
  hf::UiTweens::Fade(group, 1, 0.4f).OnComplete([button] {
    if (button) button->SetInteractable(true);
  });
}

// ------------------------------------------------------------------ leaving the task

void MenuManager::ShowInterstitialAdNext() {
  // One confirmation per panel: a second quick press must not count or move on twice.
  if (auto* button = On<hf::Button>(Part("GameOver/Btn/NextBtn"))) button->SetInteractable(false);
  Play(AudioType::Check);
  AddGameCount(true);
}

void MenuManager::ShowInterstitialAdRestart() {
  if (auto* button = On<hf::Button>(Part("GameOver/Btn/RestartBtn"))) button->SetInteractable(false);
  Play(AudioType::Check);
  AddGameCount(false);
}

void MenuManager::AddGameCount(bool isVictory) {
  // Counts wins and losses alike. From 0, the first confirmation makes it 1 and goes straight on;
  // the second makes it 2 and shows an ad if one is loaded.
  LocalData::gameCount++;
  // The first confirmation of a run never shows an interstitial.
  if (LocalData::gameCount > 1 && AdService::InterstitialAdIsLoad()) {
    AdService::ShowInterstitialAd(isVictory ? InterstitialAdType::Next : InterstitialAdType::Restart);
    // With an ad showing, this call does not move the game on; the direct step below is for the
    // case without one.
    return;
  }
  if (isVictory) NextGame();
  else RestartGame();
}

void MenuManager::NextGame() {
  // Cleared first, so the next task can report its own end.
  isDone = false;
  if (gameOverAnim.IsValid()) gameOverAnim.PlayBackwards();
  if (GameManager* game = GameManager::Instance()) game->NextGame();
  BaseAction::LevelDone(false);
}

void MenuManager::RestartGame() {
  isDone = false;
  hf::SceneManager& scenes = hf::SceneManager::Get();
  // Loads the active scene again, so the lost task is retried in a freshly built scene and the
  // panel needs no backwards animation.
  scenes.LoadSceneAsync(scenes.ActiveSceneBuildIndex());
}

void MenuManager::GotoBuild() {
  Play(AudioType::Check);
  // The target is the last scene in the list: with 6 scenes, index 5. Adding a scene after it
  // would change where this button leads.
  if (TransitionAnim* transition = TransitionAnim::Instance())
    transition->LoadScene(hf::SceneManager::Get().SceneCount() - 1);
}

// ------------------------------------------------------------------ the level is done

void MenuManager::LevelDoneAnim() {
  // Hides the controls before the sequence is built, so nobody can leave for another scene or open
  // the settings during it.
  SetActive(Part("Build"), false);
  SetActive(Part("Settings"), false);
  SetActive(Part("SettingsDetail"), false);
  // A room that is done is neither turned nor tapped any more.
  HideFirstHints();

  // One texture joins the two ends: DoneCamera's camera renders into it and the "Photo/Image" of
  // the completed panel shows it. The member keeps a share of it after this method returns.
  photoTexture = std::make_shared<hf::RenderTexture>(1024, 1024);
  photoTexture->hasDepth = true;
  if (hf::Node* doneCamera = hf::Engine::Current().ActiveScene().FindByName("DoneCamera", true)) {
    hf::Node* camNode = doneCamera->Find("Camera");
    SetActive(camNode, true);
    if (auto* cam = On<hf::Camera>(camNode)) {
      cam->targetTexture = photoTexture;
      cam->still = true;
    }
  }
  hf::Node* panel = levelCompleted.Get();
  if (auto* photo = On<hf::RawImage>(panel ? panel->Find("Photo/Image") : nullptr)) photo->SetTexture(photoTexture);

  if (auto* go = On<hf::Button>(panel ? panel->Find("Continue") : nullptr))
    go->onClick.Add(WhileAlive([this] {
      // The progression already moved on when the last task was saved: this is the next level.
      if (continuePressed) return;
      continuePressed = true;
      hf::SceneManager::Get().LoadSceneAsync(LocalData::GetLevelIndex());
    }));

  // Timeline in seconds: the slider fills from 0 to 2 and empties from 2.5 to 4.5, the photograph
  // follows at once, the level-done sound plays at 5.5, the panel's parts arrive from 6 to 6.5 and
  // the continue button from 6.5 to 7.
  hf::TweenSequence seq = hf::Tweens::Sequence();
  if (hf::Slider* slider = doneSlider.Get()) {
    seq.Insert(0, hf::UiTweens::Value(slider, 1, 2));
    seq.Insert(2.5f, hf::UiTweens::Value(slider, 0, 2).OnComplete(WhileAlive([this] {
      // The slider is tested again because this runs seconds after the sequence was built.
      if (doneSlider) doneSlider->GetNode()->SetActive(false);
      SetActive(donePhotograph.Get(), true);
      StillRoomBehindPhotograph();
      Play(AudioType::Photograph);
    })));
  }
  seq.Insert(5, hf::Tweens::Scale(GetNode(), 1, 0.5f).OnComplete([] { Play(AudioType::LevelDone); }));
  if (panel) {
    if (auto* mask = On<hf::Image>(panel->Find("Mask")))
      seq.Insert(6, hf::UiTweens::Fade(mask, 0.5f, 0.5f).SetEase(hf::Ease::Linear));
    if (auto* title = hf::RectTransform::Of(panel->Find("Title")))
      seq.Insert(6, hf::UiTweens::AnchorPos(title, {0, 600}, 0.5f).SetEase(hf::Ease::OutBack));
    if (hf::Node* photo = panel->Find("Photo")) seq.Insert(6, hf::Tweens::Scale(photo, 1, 0.5f).SetEase(hf::Ease::OutBack));
    if (hf::Node* go = panel->Find("Continue")) seq.Insert(6.5f, hf::Tweens::Scale(go, 1, 0.5f).SetEase(hf::Ease::OutBack));
  }
  // The panel is activated at the very start, though its parts only move in from 6 s. Unlike
  // gameOverAnim, this sequence is not paused for a later call.
  levelDoneAnim = seq.OnStart(WhileAlive([this] {
    if (doneSlider) doneSlider->GetNode()->SetActive(true);
    SetActive(levelCompleted.Get(), true);
  }));
}

void MenuManager::StillRoomBehindPhotograph() {
  // The room is seen only dimmed around the photograph from here on: the photograph's own
  // still, taken from where the room is seen, stands in for it, and the room stops drawing.
  GameManager* game = GameManager::Instance();
  hf::RawImage* picture = game ? game->doneImage.Get() : nullptr;
  hf::RawImage* backdrop = On<hf::RawImage>(Part("PhotoBackdrop"));
  hf::Camera* room = hf::Camera::Main();
  // Everything is checked before anything changes: switching the room camera off without a picture
  // to replace it would leave nothing behind the photograph.
  if (!picture || !picture->GetTexture() || !backdrop || !room) return;
  backdrop->SetTexture(picture->GetTexture());
  backdrop->GetNode()->SetActive(true);
  room->SetEnabled(false);
}

// ------------------------------------------------------------------ scene checks

void MenuManager::Validate(hf::ValidationReport& report) const {
  const hf::Node* self = GetNode();
  struct Need {
    const char* path;
    bool (*has)(const hf::Node*);  // null: the node alone
    const char* what;
  };
  // Parents stand before their children, which the search for missing ancestors below relies on. A
  // path appears twice when its node needs two components.
  static const Need needs[] = {
      {"GameOver", nullptr, nullptr},
      {"GameOver/Mask", &Has<hf::Image>, "an Image"},
      {"GameOver/Title", &Has<hf::RectTransform>, "a RectTransform"},
      {"GameOver/Title/Victory", nullptr, nullptr},
      {"GameOver/Title/Lose", nullptr, nullptr},
      {"GameOver/Btn", nullptr, nullptr},
      {"GameOver/Btn/NextBtn", &Has<hf::Button>, "a Button"},
      {"GameOver/Btn/NextBtn", &Has<hf::CanvasGroup>, "a CanvasGroup"},
      {"GameOver/Btn/RestartBtn", &Has<hf::Button>, "a Button"},
      {"Photograph", nullptr, nullptr},
      {"LevelDoneAnim", &Has<hf::Slider>, "a Slider"},
      {"LevelCompleted", nullptr, nullptr},
      {"LevelCompleted/Mask", &Has<hf::Image>, "an Image"},
      {"LevelCompleted/Title", &Has<hf::RectTransform>, "a RectTransform"},
      {"LevelCompleted/Photo", nullptr, nullptr},
      {"LevelCompleted/Photo/Image", &Has<hf::RawImage>, "a RawImage"},
      {"LevelCompleted/Continue", &Has<hf::Button>, "a Button"},
      {"SkipBtn", &Has<hf::Button>, "a Button"},
      {"SkipBtn", &Has<hf::CanvasGroup>, "a CanvasGroup"},
      {"Build", &Has<hf::Button>, "a Button"},
      {"Settings", nullptr, nullptr},
      {"SettingsDetail", nullptr, nullptr},
  };
  std::vector<std::string> missing;  // one line per missing node, none for what lies below it
  for (const Need& need : needs) {
    // If "GameOver" is missing, "GameOver/Mask" is skipped because it begins with "GameOver/". The
    // added slash keeps a sibling that merely shares the opening letters from being skipped, and
    // the equality test stops a second row for the same path from reporting it again.
    std::string path = need.path;
    bool below = std::any_of(missing.begin(), missing.end(),
                             [&](const std::string& m) { return path == m || path.rfind(m + "/", 0) == 0; });
    if (below) continue;
    hf::Node* node = self->Find(path);
    if (!node) {
      missing.push_back(path);
      report.Fault(self, "MenuManager needs a node \"" + path + "\" below it");
    } else if (need.has && !need.has(node))
      report.Fault(node, std::string("MenuManager needs ") + need.what + " on \"" + need.path + "\"");
  }
  // DoneCamera is searched for in the whole scene, as LevelDoneAnim does, so it cannot be a row in
  // the table of paths below this node.
  hf::Scene* scene = self->GetScene();
  hf::Node* doneCamera = scene ? scene->FindByName("DoneCamera", true) : nullptr;
  if (!doneCamera) report.Fault(self, "the scene has no node \"DoneCamera\"");
  else if (!On<hf::Camera>(doneCamera->Find("Camera")))
    report.Fault(doneCamera, "\"DoneCamera\" needs a child \"Camera\" with a Camera");
}

// The names listed for scenes include the three that Awake passes to WireButton as strings;
// renaming one of those methods means changing its string as well.
HF_REGISTER_COMPONENT(MenuManager)
HF_SCENE_METHODS(MenuManager, ShowInterstitialAdNext, ShowInterstitialAdRestart, GotoBuild, ShowNextBtn, NextGame,
                 RestartGame)
