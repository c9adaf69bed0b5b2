#include "game/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ads/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/AutoplayStrategy.h"
#include "game/rewards/LevelReward.h"

namespace {

// Pause after a gesture before the next one: long enough for a click to show its effect.
constexpr double kGesturePause = 0.6;
// Game seconds an advertisement may take before the offer is declined instead.
constexpr double kAdPatience = 8;
// Game seconds after a scene comes before a task is tapped even though no prompt was reported.
constexpr double kSettleWait = 3;

template <class T>
T* FindInScene() {
  hf::Scene& scene = hf::Engine::Current().ActiveScene();
  for (int r = 0; r < scene.RootCount(); ++r)
    for (T* c : scene.GetRoot(r)->GetComponentsInChildren<T>()) return c;
  return nullptr;
}

// A player can press it: shown, grown to full size, opaque and taking clicks.
bool Clickable(const hf::Button* b) {
  if (!b || !b->GetNode()->ActiveInHierarchy() || !b->IsInteractable()) return false;
  const hf::Node* n = b->GetNode();
  // Buttons pop in by scale, on themselves or on the row that holds them.
  for (const hf::Node* s : {n, static_cast<const hf::Node*>(n->Parent())})
    if (s && s->LocalScale().x < 0.99f) return false;
  return hf::GroupState::Of(n).alpha >= 0.99f;
}

hf::Button* ButtonAt(hf::Node* root, const char* path) {
  hf::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetComponent<hf::Button>() : nullptr;
}

LevelStatus* TaskNamed(const std::string& name) {
  GameManager* game = GameManager::Instance();
  hf::Node* level = game ? game->levelParent.Get() : nullptr;
  if (!level) return nullptr;
  for (int i = 0; i < level->ChildCount(); ++i)
    if (hf::Node* n = level->GetChild(i); n->Name() == name) return n->GetComponent<LevelStatus>();
  return nullptr;
}

}  // namespace

AutoplayDriver::AutoplayDriver() = default;
AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Stuck(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  strategy_.reset();
  hf::Trace::Emit("autoplay", "stuck " + what);
}

void AutoplayDriver::OnTraceLine(const std::string& line) {
  size_t space = line.find(' ');
  if (space == std::string::npos) return;
  double t = std::strtod(line.c_str(), nullptr);
  std::string text = line.substr(space + 1);
  auto kindIs = [&](const char* kind) { return text.rfind(std::string(kind) + " ", 0) == 0; };
  if (kindIs("prompt")) {
    settled_ = true;
    return;
  }
  if (kindIs("scene")) {
    // A reload or a new level: whatever was played belongs to the scene that went.
    lastProgress_ = t;
    sceneAt_ = t;
    settled_ = false;
    running_ = false;
    strategy_.reset();
    playing_ = nullptr;
    reward_ = nullptr;
    rewardLooked_ = hadReward_ = false;
    return;
  }
  if (!kindIs("task")) return;
  lastProgress_ = t;
  std::string detail = text.substr(5);
  size_t last = detail.rfind(' ');
  if (last == std::string::npos) return;
  std::string name = detail.substr(0, last), what = detail.substr(last + 1);
  if (what == "start") {
    if (name != current_) {
      current_ = name;
      taskSince_ = t;
      losses_ = 0;
    }
    running_ = true;
    LevelStatus* task = TaskNamed(name);
    playing_ = task;
    strategy_ = task ? AutoplayStrategies::For(*task) : nullptr;
    if (!strategy_) Stuck(name + " (no strategy plays it)");
  } else if (what == "won") {
    running_ = false;
    strategy_.reset();
    current_.clear();
    taskSince_ = -1;
    losses_ = 0;
  } else if (what == "lost") {
    running_ = false;
    strategy_.reset();
    if (++losses_ >= lossLimit) Stuck(name + " (lost " + std::to_string(losses_) + " times)");
  }
}

void AutoplayDriver::Update(double now, hf::InputState& input) {
  float dt = static_cast<float>(now - now_);
  now_ = now;
  if (failed_) return;
  if (!current_.empty() && taskSince_ >= 0 && now - taskSince_ > taskLimit) return Stuck(current_);
  if (now - lastProgress_ > idleLimit)
    return Stuck("in " + hf::Engine::Current().ActiveScene().Name() + " (nothing moved on for " +
                 std::to_string(static_cast<int>(idleLimit)) + " s)");
  if (input.HasPendingEvents()) return;
  if (swipe_.Busy()) return swipe_.Step(input, dt);
  // An advertisement runs on the engine's clock and ends by itself; a player waits for it.
  if (hf::AdNetwork::Get().CurrentShowing()) return;

  MenuManager* menu = MenuManager::Instance();
  bool ended = menu && menu->IsDone();
  if (running_ && !ended) {
    if (strategy_ && playing_) strategy_->Step(*playing_, input, dt);
    return;
  }
  if (input.Pointer()) {
    // A strategy dropped at the task's end may have left the finger down; lift it first.
    input.QueueUp(input.PointerPosition());
    return;
  }
  if (now < nextGestureAt_) return;
  if (ClickButtons(now, input)) return;
  TapNextTask(now, input);
}

LevelReward* AutoplayDriver::RewardPanel() {
  // Searched again only if the one found has gone.
  if (!rewardLooked_ || (hadReward_ && !reward_)) {
    reward_ = FindInScene<LevelReward>();
    hadReward_ = reward_ != nullptr;
    rewardLooked_ = true;
  }
  return reward_.Get();
}

void AutoplayDriver::Click(hf::Button* button, const std::string& name, double now, hf::InputState& input) {
  hf::Vector2 at = hf::RectTransform::Of(button->GetNode())->ScreenCenter();
  // One press frame, one release frame, as a finger's click.
  input.QueueDown(at);
  input.QueueUp(at);
  hf::Trace::Emit("autoplay", "click " + name);
  lastClicked_ = name;
  lastClickAt_ = now;
  nextGestureAt_ = now + kGesturePause;
}

bool AutoplayDriver::ClickButtons(double now, hf::InputState& input) {
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return false;
  hf::Node* root = menu->GetNode();
  if (hf::Button* go = ButtonAt(root, "LevelCompleted/Continue"); Clickable(go)) {
    Click(go, "Continue", now, input);
    // Loading the next level takes a moment; pressing again meanwhile would do nothing.
    nextGestureAt_ = now + 2;
    return true;
  }
  if (LevelReward* reward = RewardPanel(); reward && !reward->isReceiveReward) {
    hf::Button* ad = reward->adBtn.Get();
    hf::Button* no = reward->noThanksBtn.Get();
    if (Clickable(ad) || Clickable(no)) {
      bool adTried = lastClicked_ == "AdBtn";
      if (adTried && now - lastClickAt_ < kAdPatience) return true;  // the advertisement is on
      // Every other offer is taken, so both ways out of the panel are played.
      if (!adTried && offers_ % 2 == 1 && Clickable(ad)) {
        ++offers_;
        Click(ad, "AdBtn", now, input);
        return true;
      }
      if (Clickable(no)) {
        if (!adTried) ++offers_;
        Click(no, "NoThanks", now, input);
        return true;
      }
      return true;  // the decline button is still on its way in
    }
  }
  for (const char* path : {"GameOver/Btn/NextBtn", "GameOver/Btn/RestartBtn"})
    if (hf::Button* b = ButtonAt(root, path); Clickable(b)) {
      std::string name = path;
      Click(b, name.substr(name.rfind('/') + 1), now, input);
      return true;
    }
  return false;
}

bool AutoplayDriver::TapNextTask(double now, hf::InputState& input) {
  GameManager* game = GameManager::Instance();
  MenuManager* menu = MenuManager::Instance();
  hf::Camera* cam = hf::Camera::Main();
  hf::Node* level = game ? game->levelParent.Get() : nullptr;
  if (!level || !cam || game->IsPlay() || (menu && menu->IsDone())) return false;
  // A player first looks at the room: its prompts are reported once it stands still.
  if (!settled_ && now - sceneAt_ < kSettleWait) return false;
  hf::Engine& engine = hf::Engine::Current();
  // Off the screen's edge by this share of its width, a task counts as out of view.
  const float margin = 0.04f * static_cast<float>(engine.ScreenWidth());
  hf::Node* outOfView = nullptr;
  for (int i = 0; i < level->ChildCount(); ++i) {
    hf::Node* n = level->GetChild(i);
    auto* task = n->GetComponent<LevelStatus>();
    auto* box = n->GetComponent<hf::BoxCollider>();
    if (!n->ActiveInHierarchy() || !task || !box || !box->Enabled()) continue;
    hf::Vector3 p = cam->WorldToScreenPoint(box->WorldCenter());
    if (p.z <= 0 || p.x < margin || p.y < 0 || p.x > engine.ScreenWidth() - margin || p.y > engine.ScreenHeight()) {
      if (!outOfView) outOfView = n;
      continue;
    }
    input.QueueDown({p.x, p.y});
    input.QueueUp({p.x, p.y});
    hf::Trace::Emit("autoplay", "tap " + n->Name());
    // A tap that lands while the level fades in does nothing; it is tried again.
    nextGestureAt_ = now + 1;
    return true;
  }
  if (!outOfView) return false;
  SwipeToward(outOfView, now);
  return true;
}

void AutoplayDriver::SwipeToward(hf::Node* task, double now) {
  GameManager* game = GameManager::Instance();
  hf::Node* room = game->mainCamera.Get();
  if (!room) return;
  hf::Vector3 to = task->Position() - room->Position();
  float want = std::atan2(to.x, to.z) * hf::Mathf::Rad2Deg;
  want = std::clamp(want, game->minRotate, game->maxRotate);
  float turn = want - game->Offs().y;
  if (std::fabs(turn) < 1) {
    // Turned as far as it goes and still out of view: nothing a swipe can do; try later.
    nextGestureAt_ = now + 1;
    return;
  }
  hf::Engine& engine = hf::Engine::Current();
  // Low on the screen, clear of the menu's buttons along the top and the bottom edge.
  hf::Vector2 from{0.5f * static_cast<float>(engine.ScreenWidth()), 0.3f * static_cast<float>(engine.ScreenHeight())};
  float pixels = turn / GameManager::rotateSpeed;
  swipe_.Drag(from, {from.x + pixels, from.y}, 0.4f);
  hf::Trace::Emit("autoplay", "swipe toward " + task->Name());
  nextGestureAt_ = now + 0.8;
}
