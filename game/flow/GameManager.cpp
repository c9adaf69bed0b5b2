#include "game/flow/GameManager.h"

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/flow/LevelMaterial.h"
#include "game/flow/MenuManager.h"
#include "game/flow/TaskReach.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/Utils.h"
#include "game/services/AudioManager.h"

namespace {
// Inactive nodes are searched too, since the finish looks for a node that may be hidden until
// then.
hf::Node* FindInScene(const char* name) {
  return hf::Engine::Current().ActiveScene().FindByName(name, /*includeInactive=*/true);
}
}  // namespace

// ------------------------------------------------------------------ creation

void GameManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;  // a second copy is on its way out
  if (hf::Node* cam = mainCamera.Get()) {
    defaultRotate = cam->LocalEulerAngles();
    // Swipes add to these stored angles and not to ones read back from the node, so the first
    // swipe continues from the scene's own pose.
    offs = {defaultRotate.x, defaultRotate.y};
  }
  if (hf::Node* left = leftHand.Get()) {
    leftHandDefaultPos = left->LocalPosition();
    leftHandDefaultRotate = left->LocalEulerAngles();
  }
  if (hf::Node* right = rightHand.Get()) {
    rightHandDefaultPos = right->LocalPosition();
    rightHandDefaultRotate = right->LocalEulerAngles();
  }
  // Counted once, here: each direct child stands for one GameDone call, and children added later
  // are not included.
  curLevelGameCount = levelParent ? levelParent->ChildCount() : 0;
  if (LevelMaterial* material = LevelMaterial::Instance(); material && material->IsSwitchMaterial())
    material->CreateNewLevelMaterial();
}

// ------------------------------------------------------------------ room swipe

void GameManager::Update() {
  if (isPlay || hf::Input::TouchCount() != 1 || Utils::IsPointerOverUi()) return;
  hf::Node* cam = mainCamera.Get();
  if (!cam) return;
  float dx = hf::Input::GetTouch(0).deltaPosition.x;
  float yaw = offs.y + dx * rotateSpeed;
  // The stored yaw itself is clamped, so a drag past a limit builds up no excess and the first
  // move back turns the room at once.
  if (yaw >= maxRotate) yaw = maxRotate;
  else if (yaw <= minRotate) yaw = minRotate;
  offs.y = yaw;
  cam->SetLocalEulerAngles({offs.x, offs.y, 0});
}

// ------------------------------------------------------------------ a task starts

void GameManager::GamePlay(LevelType levelType, const std::string& gameName) {
  curGameName = gameName;
  isPlay = true;
  // The name and isPlay are already set, so a level without a hand still blocks swipes and closes
  // its task properly.
  hf::Node* hand = playerHand ? playerHand->GetNode() : nullptr;
  if (!hand) return;
  // Both moves are relative: the hand goes 2 units back along local z and then 2 forward, ending
  // where it began after 1 s. For Choose only the way out plays, and SetHandDefaultPosition later
  // restores the hand.
  hf::Tween away = hf::Tweens::MoveLocalZ(hand, -2, 0.5f).SetRelative();
  // The hand comes back at the moment a tool switched in with the usual 0.5 s shows.
  // One sequence, so the way back starts exactly where the way out ended.
  if (levelType != LevelType::Choose)
    hf::Tweens::Sequence().Append(away).Append(hf::Tweens::MoveLocalZ(hand, 2, 0.5f).SetRelative()).SetTarget(hand);
}

void GameManager::SwitchTool(ToolType toolType, float showAnim) {
  HideTools();
  HandController* hand = playerHand.Get();
  int index = static_cast<int>(toolType);
  // An index outside 0 to 9 ends here with the tools already hidden, so the hand is left empty.
  if (!hand || index < 0 || index > 9) return;
  // The hand may be gone when the wait ends, so the callback holds a handle and checks it then.
  hf::Ptr<HandController> target(hand);
  // Each call gets its own delayed call: a second switch within the wait does not cancel the first.
  Invoke("SwitchTool" + std::to_string(++switchCalls), showAnim, [target, toolType] {
    HandController* h = target.Get();
    if (!h) return;
    switch (toolType) {
      case ToolType::Hammer: h->SwitchHammer(); break;
      case ToolType::Clip: h->SwitchClip(); break;
      case ToolType::Broom: h->SwitchBroom(); break;
      case ToolType::Paint: h->SwitchPaint(); break;
      case ToolType::Spatula: h->SwitchSpatula(); break;
      case ToolType::Hamburger: h->SwitchHamburger(); break;
      case ToolType::Mop: h->SwitchMop(); break;
      case ToolType::Hammer2: h->SwitchHammer2(); break;
      case ToolType::Rag: h->SwitchRag(); break;
      case ToolType::WaterPipe: h->SwitchWaterPipe(); break;
    }
  });
}

void GameManager::SetGameCamera(hf::Node* target, float cameraFieldOfView, bool isAnim) {
  hf::Node* cam = gameCamera.Get();
  if (!cam) return;
  // With the target as parent, zero local position and rotation are the target's own pose. The
  // animated path eases there in 1 s, the other sets it at once.
  cam->SetParent(target);
  cam->SetLocalScale(hf::Vector3::One());
  if (auto* lens = cam->GetComponent<hf::VirtualCamera>()) lens->SetFieldOfView(cameraFieldOfView);
  if (isAnim) {
    hf::Tweens::MoveLocal(cam, hf::Vector3::Zero(), 1);
    hf::Tweens::RotateLocal(cam, hf::Vector3::Zero(), 1);
  } else {
    cam->SetLocalPosition(hf::Vector3::Zero());
    cam->SetLocalEulerAngles(hf::Vector3::Zero());
  }
  // The two virtual cameras take turns: the room's goes off as the task's comes on, and NextGame
  // swaps them back.
  if (hf::Node* room = mainCamera.Get()) room->SetActive(false);
  cam->SetActive(true);
}

// ------------------------------------------------------------------ a task ends

void GameManager::NextGame() {
  // The swap back to the room comes after 1 s and the check 1 s later, which leaves time for the
  // camera's own 1 s turn. Nothing on this path clears isPlay before the check, so swipes cannot
  // disturb that turn.
  Invoke("NextGame", 1, [this] {
    if (hf::Node* room = mainCamera.Get()) {
      hf::Tweens::RotateLocal(room, defaultRotate, 1);
      room->SetActive(true);
    }
    if (hf::Node* cam = gameCamera.Get()) cam->SetActive(false);
    Invoke("CheckLevelIsDone", 1, [this] { CheckLevelIsDone(); });
  });
}

void GameManager::GameDone() {
  // The level advances once, when its last task is counted; a count already at 0 stays there.
  if (curLevelGameCount <= 0) return;
  curLevelGameCount--;
  // With three tasks the count goes 2, 1, 0, and only the third call gets here. The level advances
  // ahead of the finish, so it does not depend on the finish being played through.
  if (curLevelGameCount == 0) LocalData::SetLevelIndex();
}

hf::Node* GameManager::CreateDoneEffect(hf::Node* target) {
  if (!doneEffect || !target) return nullptr;
  // The copy becomes the target's child and moves with it; the resets below drop whatever offset,
  // turn or scale the template had.
  hf::Node* effect = hf::Instantiate(doneEffect.Get(), target);
  effect->SetLocalPosition(hf::Vector3::Zero());
  effect->SetLocalEulerAngles(hf::Vector3::Zero());
  effect->SetLocalScale(hf::Vector3::One());
  // The template is kept out of sight in the scene; its copy is meant to be seen.
  effect->SetActive(true);
  return effect;
}

void GameManager::LevelDoneOnLoad() {
  // A running task or an earlier call has isPlay set, so repeating this request does not advance
  // the level twice.
  if (isPlay) return;
  // Swiping stays off, as after the last task.
  isPlay = true;
  LocalData::SetLevelIndex();
  // A beat of the room first, and the menu has made its sequences by then.
  Invoke("LevelDoneOnLoad", 1, [this] { ShowLevelDone(); });
}

void GameManager::CheckLevelIsDone() {
  // Runs before the branch, so the last task is closed under its name just like the ones before
  // it.
  BaseAction::OverGame(curGameName);
  if (curLevelGameCount > 0) {
    isPlay = false;
    SetHandDefaultPosition();
    return;
  }
  ShowLevelDone();
}

void GameManager::ShowLevelDone() {
  // The level is finished; swiping stays off until the scene is left.
  if (hf::Node* doneModel = FindInScene("DoneModel")) {
    if (hf::Node* models = doneModel->Find("Models")) {
      models->SetActive(true);
      // The balloons set off to a fanfare of their own, before the photograph.
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Victory);
    }
    hf::Node* camNode = doneModel->Find("Camera");
    if (camNode) camNode->SetActive(true);
    hf::Engine& engine = hf::Engine::Current();
    auto texture = std::make_shared<hf::RenderTexture>(engine.ScreenWidth(), engine.ScreenHeight());
    texture->hasDepth = true;
    if (auto* cam = camNode ? camNode->GetComponent<hf::Camera>() : nullptr) {
      cam->targetTexture = texture;
      cam->still = true;  // a photograph: the moment it is first shown
    }
    if (hf::RawImage* image = doneImage.Get()) image->SetTexture(texture);
  }
  // The hand leaves for good, and then goes: out of sight it would still cast, and its shadow
  // would leave the map (redrawn whole) the moment the room stops drawing for the photograph.
  if (playerHand)
    hf::Tweens::MoveLocalZ(playerHand->GetNode(), -2, 0.1f).SetRelative().OnComplete(WhileAlive([this] {
      if (playerHand) playerHand->GetNode()->SetActive(false);
    }));
  if (MenuManager* menu = MenuManager::Instance()) menu->LevelDoneAnim();
}

void GameManager::SetHandDefaultPosition() {
  if (hf::Node* left = leftHand.Get()) {
    left->SetLocalPosition(leftHandDefaultPos);
    left->SetLocalEulerAngles(leftHandDefaultRotate);
  }
  if (hf::Node* right = rightHand.Get()) {
    right->SetLocalPosition(rightHandDefaultPos);
    right->SetLocalEulerAngles(rightHandDefaultRotate);
  }
  if (HandController* hand = playerHand.Get()) {
    // The hand's pose comes from HandController, while those of leftHand and rightHand were saved
    // in Awake. This also brings back a hand that a Choose task sent away.
    hand->GetNode()->SetLocalPosition(hand->DefaultPos());
    hand->GetNode()->SetLocalEulerAngles(hand->DefaultRotate());
    hand->SetStatus(0);
  }
  HideTools();
}

void GameManager::HideTools() {
  hf::Node* tools = toolsParent.Get();
  if (!tools) return;
  // Only direct children are switched off; a tool placed elsewhere would stay as it is.
  for (int i = 0; i < tools->ChildCount(); ++i) tools->GetChild(i)->SetActive(false);
}

// ------------------------------------------------------------------ scene checks

void GameManager::Validate(hf::ValidationReport& report) const {
  const hf::Node* self = GetNode();
  // An unset field is reported on this node, a missing component on the node that lacks it.
  // Checking goes on after a fault, so one pass can list several.
  auto needVirtualCamera = [&](const char* field, const hf::Ptr<hf::Node>& node) {
    if (!node) report.Fault(self, std::string("GameManager.") + field + " is not set");
    else if (!node->GetComponent<hf::VirtualCamera>())
      report.Fault(node.Get(), std::string("GameManager.") + field + " needs a VirtualCamera");
  };
  needVirtualCamera("mainCamera", mainCamera);
  needVirtualCamera("gameCamera", gameCamera);
  const std::pair<const char*, bool> set[] = {
      {"doneImage", static_cast<bool>(doneImage)},   {"playerHand", static_cast<bool>(playerHand)},
      {"rightHand", static_cast<bool>(rightHand)},   {"leftHand", static_cast<bool>(leftHand)},
      {"doneEffect", static_cast<bool>(doneEffect)}, {"toolsParent", static_cast<bool>(toolsParent)},
      {"levelParent", static_cast<bool>(levelParent)}};
  for (auto& [field, ok] : set)
    if (!ok) report.Fault(self, std::string("GameManager.") + field + " is not set");
  // Equal limits pass and simply fix the yaw. With minRotate 30 and maxRotate 10, Update would
  // turn a yaw of 20 into 10 but one of 5 into 30, so the room would jump.
  if (minRotate > maxRotate)
    report.Fault(self, "GameManager.minRotate (" + hf::FloatToJson(minRotate).dump() + ") is above maxRotate (" +
                           hf::FloatToJson(maxRotate).dump() + ")");
  if (hf::Node* level = levelParent.Get()) {
    if (level->ChildCount() == 0) report.Fault(level, "the level parent holds no task");
    // A child that is not a task never counts itself done, so the level could never finish.
    for (int i = 0; i < level->ChildCount(); ++i) {
      hf::Node* task = level->GetChild(i);
      if (!task->GetComponent<LevelStatus>()) report.Fault(task, "a child of the level parent is not a task");
      else if (!task->ActiveSelf()) report.Fault(task, "a task below the level parent starts inactive");
    }
    TaskReach::Check(*this, report);
  }
  // A tool the hand does not have is passed over; one under another parent is reported because
  // HideTools would not reach it.
  if (HandController* hand = playerHand.Get(); hand && toolsParent)
    for (int t = 0; t <= 9; ++t)
      if (hf::Node* tool = hand->ToolNode(static_cast<ToolType>(t)); tool && tool->Parent() != toolsParent.Get())
        report.Fault(tool, "a tool of the hand is not a child of GameManager.toolsParent");
  // Searches the node's own scene, not the engine's active one; a node in no scene is reported as
  // lacking "DoneModel".
  hf::Scene* scene = self->GetScene();
  hf::Node* doneModel = scene ? scene->FindByName("DoneModel", true) : nullptr;
  if (!doneModel) report.Fault(self, "the scene has no node \"DoneModel\"");
  else {
    if (!doneModel->Find("Models")) report.Fault(doneModel, "\"DoneModel\" has no child \"Models\"");
    hf::Node* cam = doneModel->Find("Camera");
    // Without a Camera here nothing would draw into the texture that ShowLevelDone hands to
    // doneImage.
    if (!cam || !cam->GetComponent<hf::Camera>())
      report.Fault(doneModel, "\"DoneModel\" needs a child \"Camera\" with a Camera");
  }
}

HF_REGISTER_COMPONENT(GameManager)
