/*
 * Runs the microwave task as a chain of timed steps: the burger goes in, the gauge sweeps, the
 * oven heats, the door opens and the result is judged. Most steps are started by the end of a door
 * or hand tween, with an Invoke of the same length when that node is not set. isPlay is true while
 * the stop press counts and isCountdown while Update runs the heating clock. The stop press fixes
 * microwaveStatus, which later picks both the burger's material and the win or loss.
 */
#include "game/minigames/microwave/Microwave.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/Utils.h"
#include "game/minigames/gauge/PowerGauge.h"
#include "game/services/AudioManager.h"

namespace {
constexpr const char* kPlayPath = "Play";
constexpr const char* kCountdownPath = "Play/CountdownCanvas/Countdown";

void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

// Shared by play and by Validate, so the check looks for the mesh the same way BurgerMesh does.
// Null when the hand, its burger or the renderer is absent.
hf::MeshRenderer* BurgerMeshOfHand(const HandController* hand) {
  hf::Node* burger = hand ? hand->hamburger.Get() : nullptr;
  return burger ? burger->GetComponentInChildren<hf::MeshRenderer>(true) : nullptr;
}
}  // namespace

// Upper bounds belong to the lower zone: 410 is Few, 410.5 and 595 are Just, 596 is Many. A
// negative x fails both tests and comes out as Many, not Few.
MicrowaveStatus Microwave::StatusAt(float x) {
  if (x >= 0 && x <= kFewMax) return MicrowaveStatus::Few;
  if (x > kFewMax && x <= kJustMax) return MicrowaveStatus::Just;
  return MicrowaveStatus::Many;
}

hf::Node* Microwave::PlayNode() const { return GetNode()->Find(kPlayPath); }

hf::MeshRenderer* Microwave::BurgerMesh() const {
  return hamburgerMesh ? hamburgerMesh.Get() : BurgerMeshOfHand(playerHand.Get());
}

// ------------------------------------------------------------------ creation

void Microwave::Awake() {
  LevelStatus::Awake();
  // Without the label the pointer stays null and Update counts down without showing the time.
  if (hf::Node* label = GetNode()->Find(kCountdownPath)) countdownText = label->GetComponent<hf::Text>();
}

// ------------------------------------------------------------------ start: the burger goes in

void Microwave::GamePlay() {
  LevelStatus::GamePlay();
  // The door turns from 0.5 s to 1 s, and the hands set off into the oven at 1 s, just as it
  // stands open.
  if (doorModel) hf::Tweens::RotateLocal(doorModel, {0, 125, 0}, 0.5f).SetDelay(0.5f);
  if (leftHand) hf::Tweens::MoveLocalZ(leftHand, -2, 0.5f).SetDelay(0.5f);
  if (HandController* hand = playerHand.Get())
    hf::Tweens::MoveLocalZ(hand->GetNode(), 2, 1).SetRelative().SetDelay(1);
  auto inOven = WhileAlive(&Microwave::HamburgerInOven);
  if (rightHand) hf::Tweens::MoveLocal(rightHand, {-0.073f, 0.2597f, -0.07f}, 1).SetDelay(1).OnComplete(inOven);
  else Invoke("HamburgerInOven", 2, inOven);
  if (GameManager* game = GameManager::Instance()) game->SwitchTool(ToolType::Hamburger, 0.5f);
}

// Keeps hold of the burger before it leaves the hand: heating turns it and OverCountdown stops it
// through hamburgerParent, not through the hand.
void Microwave::HamburgerInOven() {
  if (HandController* hand = playerHand.Get()) hamburgerParent = hand->hamburger.Get();
  // Off the hand and into the room: it stays where the hand put it.
  if (hf::Node* burger = hamburgerParent.Get()) burger->SetParent(nullptr, true);
  if (rightHand) hf::Tweens::MoveLocalZ(rightHand, -2, 0.5f).SetRelative().SetDelay(0.5f);
  auto closed = WhileAlive(&Microwave::PlayCheckStorage);
  // The gauge waits for the shut door, 0.5 s delay plus 0.5 s turn, which is also the 1 s of the
  // fallback.
  if (doorModel) hf::Tweens::RotateLocal(doorModel, {0, 0, 0}, 0.5f).SetDelay(0.5f).OnComplete(closed);
  else Invoke("PlayCheckStorage", 1, closed);
}

// ------------------------------------------------------------------ the power gauge

void Microwave::PlayCheckStorage() {
  // Set at once, though Begin shows the stop button only after the panel's 0.5 s delay and 0.3 s
  // fade.
  isPlay = true;
  if (microwaveUi) microwaveUi->SetActive(true);
  PowerGauge::Begin(storage.Get(), storageArrow.Get(), checkStorageBtn.Get(), WhileAlive(&Microwave::CheckStorage));
}

// Runs on the button's click. The first click clears isPlay, so a second one cannot restart the
// heating or change the result.
void Microwave::CheckStorage() {
  if (!isPlay) return;
  isPlay = false;
  // Freezing comes first because CheckStatus reads the arrow's position again from the scene; a
  // moving arrow could slip into another zone. The status is set after the countdown starts but
  // within the same call, long before OverCountdown reads it.
  PowerGauge::Freeze(storage.Get(), storageArrow.Get());
  PlayCountdown();
  CheckStatus();
}

// ArrowX gives 0 when there is no arrow, which counts as Few.
void Microwave::CheckStatus() { microwaveStatus = StatusAt(PowerGauge::ArrowX(storageArrow.Get())); }

// ------------------------------------------------------------------ heating

void Microwave::PlayCountdown() {
  PlaySound(AudioType::Microwave);
  isCountdown = true;
  if (hf::Node* play = PlayNode()) play->SetActive(true);
  // One turn takes 2 s, so the burger goes round about three times in the 6 s. The loop has no end
  // of its own; OverCountdown kills it.
  if (hf::Node* burger = hamburgerParent.Get())
    hf::Tweens::Rotate(burger, {0, 360, 0}, 2, hf::RotateMode::AddWorld).SetLoops(-1, hf::LoopType::Restart);
  SetOvenRunning(true);
}

// The light and the turntable are each optional. OverCountdown, GameDone and SkipGame all pass
// false, so the oven may already be stopped when this is called.
void Microwave::SetOvenRunning(bool running) {
  if (ovenLight) ovenLight->SetActive(running);
  if (!turntable) return;
  if (running)
    Own(hf::Tweens::Rotate(turntable, {0, 360, 0}, 2, hf::RotateMode::AddWorld).SetLoops(-1, hf::LoopType::Restart));
  else
    hf::Tweens::Kill(turntable);
}

void Microwave::Update() {
  if (!isCountdown) return;
  countdown -= hf::Time::DeltaTime();
  // Only the shown time is held at 0; the counter itself has to drop below 0 to end the heating.
  if (hf::Text* label = countdownText.Get()) label->SetText(Utils::FormatMinutesTime(std::max(countdown, 0.0f)));
  if (countdown < 0) OverCountdown();
}

void Microwave::OverCountdown() {
  // Cleared first, so that Update does not end the heating again on the next frame.
  isCountdown = false;
  if (hf::Node* play = PlayNode()) play->SetActive(false);
  if (hf::Node* burger = hamburgerParent.Get()) hf::Tweens::Kill(burger);
  SetOvenRunning(false);
  // The enum value is the index into the materials: Few 0, Just 1, Many 2. If the list is too
  // short the burger keeps its look; with two entries, Many changes nothing.
  size_t look = static_cast<size_t>(microwaveStatus);
  if (hf::MeshRenderer* mesh = BurgerMesh(); mesh && look < hamburgerMaterials.size())
    mesh->SetMaterial(hamburgerMaterials[look]);
  PlaySound(AudioType::MicrowaveDone);
  auto open = Live(&Microwave::CheckLevelStatus);
  // The new material is set while the door is still shut, as the door waits 0.5 s before it turns;
  // the player sees the result as it opens.
  if (doorModel) Own(hf::Tweens::RotateLocal(doorModel, {0, 125, 0}, 0.5f).SetDelay(0.5f).OnComplete(open));
  else Invoke("CheckLevelStatus", 1, open);
}

// ------------------------------------------------------------------ the result

void Microwave::CheckLevelStatus() {
  // Reached once the door is open. Few and Many both lose and differ only in the message.
  if (microwaveStatus != MicrowaveStatus::Just) {
    // The task stays open; the menu offers a restart of the level.
    Lose(microwaveStatus == MicrowaveStatus::Few ? "Lose/Undercooked" : "Lose/Burnt");
    return;
  }
  // The gauge UI is hidden only when Win() accepts the win.
  if (Win() && microwaveUi) microwaveUi->SetActive(false);
}

void Microwave::GameDone() {
  LevelStatus::GameDone();
  SetOvenRunning(false);
  if (doorModel) hf::Tweens::RotateLocal(doorModel, {0, 0, 0}, 0.5f);
}

// A skip while heating must not leave the oven lit in the room.
void Microwave::SkipGame() { SetOvenRunning(false); }

// ------------------------------------------------------------------ scene checks

void Microwave::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, doorModel, "doorModel");
  ExpectSet(report, microwaveUi, "microwaveUi");
  ExpectFieldHidden(report, microwaveUi.Get(), "microwaveUi", "the gauge shows it");
  if (ExpectSet(report, storage, "storage")) {
    if (auto* group = storage->GetComponent<hf::CanvasGroup>(); !group)
      report.Fault(storage.Get(), "Microwave.storage needs a CanvasGroup to fade the gauge");
    else if (group->alpha != 0)
      report.Fault(storage.Get(), "Microwave.storage: the gauge's canvas group must start at alpha 0");
  }
  // The arrow sweeps between its scene position and 945, so its start is the lowest value that can
  // be read: from 500, for instance, Few could never come out.
  if (ExpectSet(report, storageArrow, "storageArrow") &&
      !(storageArrow->anchoredPosition.x >= 0 && storageArrow->anchoredPosition.x < kFewMax))
    report.Fault(storageArrow->GetNode(), "Microwave.storageArrow must start between 0 and 410 (anchored X " +
                                              std::to_string(storageArrow->anchoredPosition.x) +
                                              "), so the sweep passes through all three zones");
  if (ExpectSet(report, checkStorageBtn, "checkStorageBtn"))
    ExpectFieldHidden(report, checkStorageBtn->GetNode(), "checkStorageBtn", "the gauge shows it");
  if (hamburgerMaterials.size() < 3)
    report.Fault(self, "Microwave.hamburgerMaterials holds " + std::to_string(hamburgerMaterials.size()) +
                           " materials; it needs three (Few, Just, Many)");
  // Play assigns an entry without testing it for null, so an empty slot has to be found here.
  for (size_t i = 0; i < hamburgerMaterials.size(); ++i)
    if (!hamburgerMaterials[i]) report.Fault(self, "Microwave.hamburgerMaterials: entry " + std::to_string(i) + " is empty");

  ExpectFieldHidden(report, ovenLight.Get(), "ovenLight", "heating shows it");

  ExpectHiddenChild(report, kPlayPath, "shown while the oven runs");
  const hf::Node* label = self->Find(kCountdownPath);
  if (!label || !label->GetComponent<hf::Text>())
    report.Fault(self, "Microwave needs a text label at \"Play/CountdownCanvas/Countdown\"");

  if (!hamburgerMesh) {
    // Falls back on the hand's burger: look for it through the scene's level manager.
    bool found = false;
    // One manager whose hand has a burger mesh is enough; the rest are not looked at after that.
    for (GameManager* game : SceneGameManagers()) found = found || BurgerMeshOfHand(game->playerHand.Get()) != nullptr;
    if (!found)
      report.Fault(self, "Microwave.hamburgerMesh is not set and the player hand has no burger with a mesh renderer");
  }
}

HF_REGISTER_COMPONENT(Microwave)
