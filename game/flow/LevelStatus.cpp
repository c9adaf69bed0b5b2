#include "game/flow/LevelStatus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Validation.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/PromptPlacement.h"
#include "game/foundation/Utils.h"
#include "game/services/AudioManager.h"

namespace {
// The win's scale punch: how much the model swells, and for how long it swells and settles.
constexpr float kPunch = 0.12f;
constexpr float kPunchSeconds = 0.35f;
// How steeply the burst rises on its way to the viewer (1: halfway between towards and up).
constexpr float kBurstRise = 0.8f;

void Play(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}
}  // namespace

std::string LevelStatus::StorageKey() const {
  return hf::Engine::Current().ActiveScene().Name() + GetNode()->Name() + "_" + std::to_string(LocalData::levelRounds);
}

// ------------------------------------------------------------------ lifecycle

void LevelStatus::Awake() {
  canvas = GetNode()->Find("Canvas");
  donePosition = GetNode()->Find("DonePosition");
  if (GameManager* game = GameManager::Instance()) {
    playerHand = game->PlayerHand();
    leftHand = game->LeftHand();
    rightHand = game->RightHand();
  }
  // Every family's prompt keeps facing the player and on screen, whatever room it is placed in.
  if (hf::Node* prompt = canvas.Get())
    if (auto* c = prompt->GetComponent<hf::Canvas>(); c && c->IsWorldSpace() && !prompt->GetComponent<PromptPlacement>())
      prompt->AddComponent<PromptPlacement>();
}

void LevelStatus::Start() {
  LoadData();
  if (levelInfo.isDone) {
    // Restored done: counted off here, never saved again in this scene.
    isOver = true;
    isCounted = true;
    if (GameManager* game = GameManager::Instance()) {
      game->SetCurLevelGameCount(game->CurLevelGameCount() - 1);
      if (game->CurLevelGameCount() <= 0) game->LevelDoneOnLoad();
    }
    LevelDone();
  }
}

void LevelStatus::OnEnable() {
  BaseAction::OnPlayGame.Subscribe(this, &LevelStatus::PlayGame);
  BaseAction::OnOverGame.Subscribe(this, &LevelStatus::OverGame);
  BaseAction::OnSkipGame.Subscribe<LevelStatus>(this, &LevelStatus::SkipGame);
}

void LevelStatus::OnDisable() {
  BaseAction::OnPlayGame.Unsubscribe(this, &LevelStatus::PlayGame);
  BaseAction::OnOverGame.Unsubscribe(this, &LevelStatus::OverGame);
  BaseAction::OnSkipGame.Unsubscribe<LevelStatus>(this, &LevelStatus::SkipGame);
  if (givesBackOwnCamera) BaseAction::OnLevelDone.Unsubscribe(this, &LevelStatus::GiveBackOwnCameraAtNext);
  givesBackOwnCamera = false;
}

// ------------------------------------------------------------------ the tap and the start

void LevelStatus::OnPointerDown() {
  // A task opens on a tap: the press is only noted here, and counts when it is released
  // without having strayed (a press that moves on is a swipe and turns the room).
  isPressed = !Utils::IsPointerOverUi();
}

void LevelStatus::OnPointerUp() {
  if (!std::exchange(isPressed, false) || hf::Input::PressTravel() > hf::Input::TapSlop()) return;
  // Blocked meanwhile (another task started, or this one is over).
  if (auto* box = GetComponent<hf::BoxCollider>(); !box || !box->Enabled()) return;
  Play(AudioType::Check);
  BaseAction::PlayGame();
  // Traced here rather than in GamePlay, which some tasks replace without the base step.
  hf::Trace::Emit("task", GetNode()->Name() + " start");
  GamePlay();
  if (MenuManager* menu = MenuManager::Instance()) {
    if (hf::Node* build = menu->GetNode()->Find("Build")) build->SetActive(false);
    // Here rather than in GamePlay, so a family that replaces the start still says what to do.
    menu->ShowTaskHint(HintTerm());
  }
}

std::string LevelStatus::HintTerm() const { return std::string("Hint/") + TypeName(); }

void LevelStatus::HandOverToLevel() {
  SetTappable(false);
  if (GameManager* game = GameManager::Instance()) game->GamePlay(levelInfo.levelType, GetNode()->Name());
}

void LevelStatus::GamePlay() {
  HandOverToLevel();
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (isThereTool) game->SwitchTool(toolType, 0.5f);
  SetTaskCamera(playCamera.Get(), false);
}

void LevelStatus::GamePlayOnOwnCamera(OwnView afterWin) {
  HandOverToLevel();
  TurnOnOwnCamera();
  if (afterWin == OwnView::GivenBackAtNext && !givesBackOwnCamera) {
    BaseAction::OnLevelDone.Subscribe(this, &LevelStatus::GiveBackOwnCameraAtNext);
    givesBackOwnCamera = true;
  }
}

void LevelStatus::GiveBackOwnCameraAtNext(bool isOpen) {
  // Next was pressed: the level manager turns the room camera back after 1 s; the
  // task's own camera steps aside at that moment so the blend goes to the room.
  if (isOpen || !IsOver()) return;
  Invoke("ReleaseCamera", 1, [this] { ReleaseOwnCamera(); });
}

void LevelStatus::ReleaseOwnCamera() {
  if (hf::Node* cam = playCamera.Get()) cam->SetActive(false);
}

void LevelStatus::SetTaskCamera(hf::Node* target, bool isAnim) {
  if (GameManager* game = GameManager::Instance())
    game->SetGameCamera(target, FieldOfViewForScreen(cameraFieldOfView), isAnim);
}

void LevelStatus::TurnOnOwnCamera() {
  hf::Node* cam = playCamera.Get();
  if (!cam) return;
  if (auto* lens = cam->GetComponent<hf::VirtualCamera>()) {
    if (!ownLensDesigned) ownLensDesigned = lens->FieldOfView();
    lens->SetFieldOfView(FieldOfViewForScreen(*ownLensDesigned));
  }
  cam->SetActive(true);
}

void LevelStatus::SetTappable(bool on) {
  if (hf::Node* prompt = canvas.Get()) prompt->SetActive(on);
  if (auto* box = GetComponent<hf::BoxCollider>()) box->SetEnabled(on);
}

float LevelStatus::FieldOfViewForScreen(float designed) {
  // Tasks are framed for a 9:16 portrait screen: a taller one keeps the same width of view
  // (so nothing at the sides is cut off) and sees more above and below; a wider one keeps the height.
  const hf::Engine& engine = hf::Engine::Current();
  const float aspect = static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight());
  constexpr float kDesigned = 9.0f / 16.0f;
  if (!(aspect > 0) || aspect >= kDesigned) return designed;
  float half = std::tan(designed * 0.5f * hf::Mathf::Deg2Rad) * kDesigned / aspect;
  return 2 * std::atan(half) * hf::Mathf::Rad2Deg;
}

// ------------------------------------------------------------------ the end

void LevelStatus::SaveData() {
  if (isCounted) return;
  isCounted = true;
  isOver = true;
  // The record and the progression the last task advances are stored as one.
  hf::Prefs::Transaction together;
  hf::Prefs::SetRecord(StorageKey(), levelInfo);
  if (GameManager* game = GameManager::Instance()) game->GameDone();
}

bool LevelStatus::EndPlay() {
  if (isOver) return false;
  // While the menu handles a skip (its advertisement may be up) the skip ends the task.
  if (MenuManager* menu = MenuManager::Instance(); menu && menu->IsDone()) return false;
  isOver = true;
  return true;
}

bool LevelStatus::Win() {
  if (!EndPlay()) return false;
  PlayDoneEffect();
  SaveWin();
  return true;
}

void LevelStatus::PlayDoneEffect() {
  if (isDoneEffectPlayed) return;
  isDoneEffectPlayed = true;
  GameManager* game = GameManager::Instance();
  hf::Node* effect = game ? game->CreateDoneEffect(donePosition.Get()) : nullptr;
  // The burst is thrown along the effect's forward: up and towards whoever looks at the task, so it
  // arcs over and falls in front of the task rather than flying into a close camera.
  if (effect)
    if (hf::Camera* eye = hf::Camera::Main()) {
      hf::Vector3 from = effect->Position(), toEye = eye->GetNode()->Position() - from;
      if (toEye.SqrMagnitude() > 1e-6f) effect->LookAt(from + toEye.Normalized() + hf::Vector3::Up() * kBurstRise);
    }
  PunchWinModel();
}

void LevelStatus::PunchWinModel() {
  hf::Node* model = winModel.Get();
  if (!model || !model->ActiveInHierarchy()) return;
  // About the middle of what is drawn, so a model placed by its parts' own positions swells in place.
  hf::Vector3 lo, hi, pivot = model->Position();
  bool any = false;
  for (hf::MeshRenderer* r : model->GetComponentsInChildren<hf::MeshRenderer>()) {
    hf::Vector3 a, b;
    if (!r->WorldBounds(a, b)) continue;
    if (!any) {
      lo = a;
      hi = b;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    any = true;
  }
  if (any) pivot = (lo + hi) * 0.5f;
  // The punch is a look: parts that are only solid (colliders, nothing drawn) keep
  // still. A collider that swelled would be rebuilt every frame and shove what rests
  // on it, as the coffee hopper's walls did its beans.
  struct Part {
    hf::Ptr<hf::Node> node;
    hf::Vector3 at, basePos, baseScale;
  };
  std::vector<Part> parts;
  std::function<void(hf::Node*)> collect = [&](hf::Node* n) {
    bool solid = !n->GetComponentsInChildren<hf::Collider>(true).empty();
    bool drawn = !n->GetComponentsInChildren<hf::MeshRenderer>(true).empty();
    if (!drawn) return;
    if (!solid || n->GetComponent<hf::MeshRenderer>()) {
      hf::Node* parent = n->Parent();
      parts.push_back({hf::Ptr<hf::Node>(n), parent ? parent->InverseTransformPoint(pivot) : pivot, n->LocalPosition(),
                       n->LocalScale()});
      return;
    }
    for (int i = 0; i < n->ChildCount(); ++i) collect(n->GetChild(i));
  };
  collect(model);
  if (parts.empty()) return;
  auto shared = std::make_shared<std::vector<Part>>(std::move(parts));
  auto put = [shared](float s) {
    for (const Part& p : *shared)
      if (hf::Node* n = p.node.Get()) {
        n->SetLocalPosition(p.at + (p.basePos - p.at) * s);
        n->SetLocalScale(p.baseScale * s);
      }
  };
  auto restore = [shared] {
    for (const Part& p : *shared)
      if (hf::Node* n = p.node.Get()) {
        n->SetLocalPosition(p.basePos);
        n->SetLocalScale(p.baseScale);
      }
  };
  // 1 -> 1.12 -> 1: a quick swell and a softer settle.
  auto progress = std::make_shared<float>(0.0f);
  Own(hf::Tweens::To([progress] { return *progress; },
                     [progress, put](float t) {
                       *progress = t;
                       put(1 + kPunch * std::sin(hf::Mathf::PI * std::pow(hf::Mathf::Clamp01(t), 0.6f)));
                     },
                     1, kPunchSeconds)
          .SetEase(hf::Ease::Linear)
          .OnComplete(restore),
      restore);
}

void LevelStatus::SaveWin() {
  // The reward the win counts and the task's record are stored as one.
  hf::Prefs::Transaction together;
  if (MenuManager* menu = MenuManager::Instance()) menu->GameOver(true);
  levelInfo.isDone = true;
  SaveData();
}

bool LevelStatus::Lose(const std::string& reasonTerm) {
  if (!EndPlay()) return false;
  if (MenuManager* menu = MenuManager::Instance()) menu->GameOver(false, reasonTerm);
  return true;
}

void LevelStatus::StopTask() {
  ++stopGeneration;
  CancelInvoke();
  StopAllRoutines();
  std::vector<OwnTween> tweens = std::move(ownTweens);
  ownTweens.clear();
  for (OwnTween& t : tweens)
    if (t.handle.IsActive()) t.kill();
}

hf::Tween LevelStatus::TurnHand(hf::Node* hand, hf::Vector3 euler, float seconds, float delay) {
  if (!hand) return {};
  // Turned twice, it still goes back to how it stood before the first turn.
  if (turnedHand.Get() != hand) turnedHandRest = hand->LocalEulerAngles();
  turnedHand = hand;
  return Own(hf::Tweens::RotateLocal(hand, euler, seconds).SetDelay(delay));
}

void LevelStatus::TurnHandBack() {
  hf::Node* hand = turnedHand.Get();
  if (!hand) return;
  turnedHand = nullptr;
  hand->SetLocalEulerAngles(turnedHandRest);
}

void LevelStatus::TurnHandBack(float seconds, float delay) {
  hf::Node* hand = turnedHand.Get();
  if (!hand) return;
  Own(hf::Tweens::RotateLocal(hand, turnedHandRest, seconds).SetDelay(delay).OnComplete(Live([this] { TurnHandBack(); })));
}

void LevelStatus::LoadData() {
  const LevelType sceneType = levelInfo.levelType;
  const std::string key = StorageKey();
  if (!hf::Prefs::GetRecord(key, levelInfo) || hf::EnumName(levelInfo.levelType)) return;
  // A kind no done look knows would count the task done yet leave it tappable: the scene's kind it is.
  const char* sceneName = hf::EnumName(sceneType);
  hf::Log::Error(key + ": LevelInfo record: levelType " + std::to_string(static_cast<int>(levelInfo.levelType)) +
                 " is not a level type; read as " + (sceneName ? sceneName : "Default"));
  levelInfo.levelType = sceneName ? sceneType : LevelType::Default;
}

void LevelStatus::LevelDone() {
  StopTask();
  TraceDone();
  switch (levelInfo.levelType) {
    case LevelType::Choose: DoneChooseLevel(); break;
    case LevelType::Default: DoneDefaultLevel(); break;
  }
}

void LevelStatus::TraceDone() {
  if (tracedDone) return;
  tracedDone = true;
  hf::Trace::Emit("task", GetNode()->Name() + " done");
}

void LevelStatus::SkipGame() {}
void LevelStatus::GameDone() { GetNode()->SetActive(false); }
void LevelStatus::DoneDefaultLevel() { GetNode()->SetActive(false); }
void LevelStatus::DoneChooseLevel() { GetNode()->SetActive(false); }

// ------------------------------------------------------------------ what the other tasks do

void LevelStatus::PlayGame() { SetTappable(false); }

void LevelStatus::OverGame(std::string target) {
  if (target == GetNode()->Name()) {
    TraceDone();
    StopTask();
    GameDone();
  } else {
    SetTappable(true);
  }
}

void LevelStatus::SkipGame(std::string target) {
  if (target == GetNode()->Name()) {
    RunSkipSequence();
    return;
  }
  hf::Tweens::Scale(GetNode(), 1, 2).OnComplete(WhileAlive([this] { SetTappable(true); }));
}

void LevelStatus::RunSkipSequence() {
  // A task already won or lost has its own end under way; a skip must not end it again.
  if (isOver) return;
  isOver = true;
  StopTask();
  hf::Trace::Emit("task", GetNode()->Name() + " skipped");
  Play(AudioType::Victory);
  GameManager* game = GameManager::Instance();
  if (game && game->PlayerHand()) hf::Tweens::MoveLocalZ(game->PlayerHand()->GetNode(), -5, 0.5f).SetRelative();
  // The camera stays where it is while the task's own nodes go.
  if (game && game->GameCamera()) game->GameCamera()->SetParent(nullptr, true);
  if (game) game->NextGame();
  levelInfo.isDone = true;
  SaveData();
  LevelDone();
  SkipGame();
}

// ------------------------------------------------------------------ scene checks

void LevelStatus::Validate(hf::ValidationReport& report) const {
  const hf::Node* self = GetNode();
  if (!GetComponent<hf::BoxCollider>()) report.Fault(self, std::string(TypeName()) + " needs a BoxCollider for the tap");
  if (!self->Find("Canvas")) report.Fault(self, std::string(TypeName()) + " needs a child \"Canvas\" (the start prompt)");
  if (!self->Find("DonePosition")) report.Fault(self, std::string(TypeName()) + " needs a child \"DonePosition\"");
  ExpectSet(report, playCamera, "playCamera");
  if (!(cameraFieldOfView > 0 && cameraFieldOfView < 180))
    report.Fault(self, std::string(TypeName()) + ".cameraFieldOfView must be between 0 and 180 degrees");
  if (static_cast<int>(toolType) < 0 || static_cast<int>(toolType) > 9)
    report.Fault(self, std::string(TypeName()) + ".toolType is not a tool");
  bool underLevel = false;
  for (GameManager* game : SceneGameManagers())
    if (game->levelParent && self->Parent() == game->levelParent.Get()) underLevel = true;
  if (!underLevel) report.Fault(self, std::string(TypeName()) + " is not a child of a GameManager's levelParent");
  if (!hf::Localization::HasTerm(HintTerm()))
    report.Fault(self, std::string(TypeName()) + ": the localization table has no term \"" + HintTerm() +
                           "\" (the line shown while the task is played)");
  if (const hf::Node* model = winModel.Get()) {
    // The punch scales everything below the model: the view or the task itself must not be there.
    for (const hf::Node* n = playCamera.Get(); n; n = n->Parent())
      if (n == model) report.Fault(self, std::string(TypeName()) + ".winModel holds the task's camera point");
    for (const hf::Node* n = self; n; n = n->Parent())
      if (n == model) report.Fault(self, std::string(TypeName()) + ".winModel holds the task itself");
  }
  if (std::optional<LevelType> need = RequiredLevelType(); need && *need != levelInfo.levelType)
    report.Fault(self, std::string(TypeName()) + ".levelInfo.levelType must be " +
                           (*need == LevelType::Choose ? "Choose" : "Default") + " (its done look is the " +
                           (*need == LevelType::Choose ? "Choose" : "Default") + " one)");
}

namespace {
bool IsUnder(const hf::Node* node, const hf::Node* root) {
  for (const hf::Node* n = node; n; n = n->Parent())
    if (n == root) return true;
  return false;
}
}  // namespace

std::vector<GameManager*> LevelStatus::SceneGameManagers() const {
  std::vector<GameManager*> games;
  if (hf::Scene* scene = GetNode()->GetScene())
    for (int r = 0; r < scene->RootCount(); ++r)
      for (GameManager* game : scene->GetRoot(r)->GetComponentsInChildren<GameManager>(true)) games.push_back(game);
  return games;
}

namespace {
std::string InBrackets(const char* why) { return why ? std::string(" (") + why + ")" : std::string(); }
}  // namespace

void LevelStatus::FaultUnset(hf::ValidationReport& report, const char* field, const char* why) const {
  report.Fault(GetNode(), std::string(TypeName()) + "." + field + " is not set" + InBrackets(why));
}

void LevelStatus::ExpectFieldHidden(hf::ValidationReport& report, const hf::Node* node, const char* field,
                                    const char* why) const {
  if (node && node->ActiveSelf())
    report.Fault(node, std::string(TypeName()) + "." + field + " must start hidden" + InBrackets(why));
}

void LevelStatus::ExpectHidden(hf::ValidationReport& report, const hf::Node* node, const std::string& what,
                               const char* why) const {
  if (node && node->ActiveSelf())
    report.Fault(node, std::string(TypeName()) + ": " + what + " must start hidden" + InBrackets(why));
}

const hf::Node* LevelStatus::ExpectHiddenChild(hf::ValidationReport& report, const char* path, const char* purpose,
                                               const char* why) const {
  const hf::Node* child = GetNode()->Find(path);
  if (!child)
    report.Fault(GetNode(), std::string(TypeName()) + " needs a child \"" + path + "\"" + InBrackets(purpose));
  ExpectHidden(report, child, std::string("\"") + path + "\"", why);
  return child;
}

void LevelStatus::ExpectInside(hf::ValidationReport& report, const hf::Node* node, const char* what) const {
  if (node && !IsUnder(node, GetNode()))
    report.Fault(GetNode(), std::string(TypeName()) + ": " + what + " must lie inside the task node (it goes with the task)");
}

void LevelStatus::ExpectOutside(hf::ValidationReport& report, const hf::Node* node, const char* what) const {
  if (node && IsUnder(node, GetNode()))
    report.Fault(GetNode(), std::string(TypeName()) + ": " + what +
                                " must lie outside the task node (it stays in the room once the task is done)");
}

void LevelStatus::ExpectAtLeast(hf::ValidationReport& report, size_t count, size_t needed, const char* what) const {
  if (count < needed)
    report.Fault(GetNode(), std::string(TypeName()) + ": " + what + " holds " + std::to_string(count) +
                                ", needs at least " + std::to_string(needed));
}
