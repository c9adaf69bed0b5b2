#include "game/minigames/fridge/FridgePlayer.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/fridge/FridgeBox.h"
#include "game/minigames/fridge/FridgeCommon.h"
#include "game/minigames/fridge/FridgeItemList.h"
#include "game/minigames/fridge/FridgeItemParent.h"
#include "game/minigames/fridge/FridgeLocation.h"
#include "game/minigames/fridge/FridgePlan.h"

namespace {

// A drag lasts longer than the 0.1 s after which a release no longer selects.
constexpr float kDragSeconds = 1.0f / 6.0f;

using autoplay::ScreenPointOf;

/// The point aimed at when the first thing the game's unlimited ray meets there is `node`.
bool AimAt(const hf::Node* node, hf::Vector2& out) { return ScreenPointOf(node, out) && autoplay::RayMeets(out, node); }

struct Piece {
  FridgeItemParent* itemBox;
  int height;
};

}  // namespace

bool FridgePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Fridge*>(&task); }

void FridgePlayer::Wait(const std::string& why) {
  if (why != waiting) hf::Log::Info("autoplay Fridge: waiting: " + why);
  waiting = why;
}

void FridgePlayer::Press(hf::InputState& input, hf::Vector2 point) {
  waiting.clear();
  at = point;
  input.QueueDown(point);
  down = true;
}

void FridgePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& fridge = static_cast<Fridge&>(task);
  if (dt > 0) frameSeconds = dt;
  if (input.HasPendingEvents()) return;
  if (down) {
    if (!path.empty()) {
      at = path.front();
      path.erase(path.begin());
      input.QueueMove(at);
      return;
    }
    input.QueueUp(at);
    down = false;
    waitFrames = 2;  // let the game see the release before the next look
    return;
  }
  if (waitFrames > 0) {
    --waitFrames;
    return;
  }
  if (!fridge.IsPlay() || Busy(fridge)) return;
  Decide(fridge, input);
}

bool FridgePlayer::Busy(const Fridge& fridge) const {
  if (hf::Camera* cam = hf::Camera::Main())
    if (auto* brain = cam->GetComponent<hf::CameraBrain>(); brain && brain->IsBlending()) return true;
  if (hf::Node* boxes = fridge.fridgeBox.Get())
    for (int i = 0; i < boxes->ChildCount(); ++i)
      if (hf::Tweens::IsTweening(boxes->GetChild(i))) return true;
  if (FridgeItemList* list = fridge.List())
    for (int i = 0; i < list->GetNode()->ChildCount(); ++i)
      if (hf::Tweens::IsTweening(list->GetNode()->GetChild(i))) return true;
  return false;
}

void FridgePlayer::Decide(Fridge& fridge, hf::InputState& input) {
  FridgeItemList* list = fridge.List();
  hf::Node* boxes = fridge.fridgeBox.Get();
  if (!list || !boxes) return Wait("the fridge has no list or no boxes");
  if (fridge.IsResetStatus()) {
    // Never wanted: leave reset mode by the button, as a player would.
    if (hf::Button* reset = fridge.resetBtn.Get())
      if (auto* rect = hf::RectTransform::Of(reset->GetNode())) Press(input, rect->ScreenCenter());
    return;
  }

  FridgeBox* open = fridge.IsOpenBox() ? fridge.CurFridgeBox() : nullptr;
  // Slots of the open box first, so the plan fills it before asking for another.
  std::vector<FridgeLocation*> slots;
  auto addSlots = [&](FridgeBox* box) {
    for (int s = 0; s < box->GetNode()->ChildCount(); ++s)
      if (auto* slot = box->GetNode()->GetChild(s)->GetComponent<FridgeLocation>()) slots.push_back(slot);
  };
  if (open) addSlots(open);
  for (int i = 0; i < boxes->ChildCount(); ++i)
    if (auto* box = boxes->GetChild(i)->GetComponent<FridgeBox>(); box && box != open) addSlots(box);

  // The selected box's items first among equals, so the plan does not switch boxes needlessly.
  std::vector<Piece> pieces;
  FridgeItemParent* selected = fridge.CurSwitchItemBox();
  auto addPieces = [&](FridgeItemParent* itemBox) {
    if (itemBox->Radius() != 1) return;
    for (int k = 0; k < itemBox->ItemCount(); ++k) pieces.push_back({itemBox, itemBox->Height()});
  };
  if (selected) addPieces(selected);
  for (int i = 0; i < list->GetNode()->ChildCount(); ++i)
    if (auto* itemBox = list->GetNode()->GetChild(i)->GetComponent<FridgeItemParent>(); itemBox && itemBox != selected)
      addPieces(itemBox);
  if (pieces.empty()) return Wait("no item left that can be placed");

  std::vector<int> capacities, heights;
  for (FridgeLocation* slot : slots) capacities.push_back(slot->CurRemainingHeight());
  for (const Piece& p : pieces) heights.push_back(p.height);
  auto plan = FridgePlan::Pack(capacities, heights);
  if (!plan) return Wait("the items left do not fit into the free slots");

  // The first planned item that goes into the open box.
  const int openSlots = open ? open->GetNode()->ChildCount() : 0;
  for (size_t k = 0; open && k < pieces.size(); ++k) {
    int s = (*plan)[k];
    if (s >= openSlots) continue;
    if (pieces[k].itemBox != fridge.CurSwitchItemBox()) {
      TapItemBox(fridge, pieces[k].itemBox, input);
      return;
    }
    hf::Vector2 point;
    if (!AimAt(slots[static_cast<size_t>(s)]->GetNode(), point)) return Wait("slot not in sight");
    return Press(input, point);
  }

  if (open) {
    // Nothing more goes into this box: push it back.
    hf::Button* done = fridge.doneBtn.Get();
    auto* rect = done ? hf::RectTransform::Of(done->GetNode()) : nullptr;
    if (!rect) return Wait("no done button");
    return Press(input, rect->ScreenCenter());
  }

  // No box out: pull out the box of the first planned item.
  FridgeLocation* target = slots[static_cast<size_t>((*plan)[0])];
  hf::Node* box = target->GetNode()->Parent();
  hf::Vector2 point;
  if (!AimAt(box, point)) return Wait("box " + box->Name() + " not in sight");
  Press(input, point);
}

bool FridgePlayer::TapItemBox(Fridge& fridge, FridgeItemParent* itemBox, hf::InputState& input) {
  hf::Vector2 point;
  if (ScreenPointOf(itemBox->GetNode(), point)) {
    hf::RaycastHit hit;
    if (hf::Physics::RaycastFromScreen(point, hit, 1000, fridge::kItemBoxMask) && hit.node == itemBox->GetNode()) {
      // The press must not fall on a box or slot (it would act on them as well).
      hf::RaycastHit first;
      bool clear = !hf::Physics::RaycastFromScreen(point, first) ||
                   (!first.node->CompareTag(fridge::kBoxTag) && !first.node->CompareTag(fridge::kLocationTag));
      if (clear) {
        Press(input, point);
        return true;
      }
    }
  }
  // Off screen or hidden: scroll the list toward it by dragging its surface.
  hf::Camera* cam = hf::Camera::Main();
  FridgeItemList* list = fridge.List();
  if (!cam || !list) return false;
  const hf::Node* surface = nullptr;
  for (const hf::Node* n = list->GetNode(); n && !surface; n = n->Parent())
    if (n->CompareTag(fridge::kListTag)) surface = n;
  if (!surface) return false;
  hf::Vector2 grab;
  if (!AimAt(surface, grab)) {
    Wait("the list is not in sight");
    return false;
  }
  // Screen pixels the item box moves per pixel of finger movement, from the list's own axis.
  hf::Vector3 z = surface->Parent() ? surface->Parent()->TransformDirection({0, 0, 1}) : hf::Vector3{0, 0, 1};
  hf::Vector3 p = itemBox->GetNode()->Position();
  float perPixel = (cam->WorldToScreenPoint(p - z * Fridge::rotateSpeed).x - cam->WorldToScreenPoint(p).x);
  if (std::fabs(perPixel) < 1e-4f) return false;
  float target = hf::Engine::Current().ScreenWidth() * 0.5f;
  float dx = hf::Mathf::Clamp((target - cam->WorldToScreenPoint(p).x) / perPixel, -300.0f, 300.0f);
  Press(input, grab);
  path.clear();
  // A move a frame for as long as the drag lasts, at least two.
  const int moves = std::max(2, static_cast<int>(std::lround(kDragSeconds / frameSeconds)));
  for (int i = 1; i <= moves; ++i) path.push_back(grab + hf::Vector2{dx * static_cast<float>(i) / static_cast<float>(moves), 0});
  return true;
}

HF_REGISTER_AUTOPLAY(FridgePlayer)
