#include "game/minigames/furniture/SwitchFurniturePlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/minigames/furniture/SwitchFurniture.h"

namespace {
// Seconds to wait for an advertisement to become ready before taking a free model, and
// advertisements asked for before settling for a free one.
constexpr float kAdPatience = 3;
constexpr int kAdTries = 2;
// Seconds after asking for an advertisement before the button's state says anything.
constexpr float kAdSettle = 2;

bool Usable(const hf::Button* b) {
  return b && b->GetNode()->ActiveInHierarchy() && b->IsInteractable() && b->onClick.Count() > 0;
}

bool Click(autoplay::GestureQueue& gestures, const hf::Node* n) {
  auto* rect = n ? hf::RectTransform::Of(n) : nullptr;
  if (!rect) return false;
  gestures.Tap(rect->ScreenCenter());
  return true;
}
}  // namespace

bool SwitchFurniturePlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const SwitchFurniture*>(&task); }

namespace {
unsigned NameHash(const std::string& name) {
  unsigned sum = 0;
  for (char c : name) sum = sum * 31 + static_cast<unsigned char>(c);
  return sum;
}
}  // namespace

bool SwitchFurniturePlayer::PicksPremium(const std::string& sceneName) { return NameHash(sceneName) % 3 == 0; }

int SwitchFurniturePlayer::Pick(const std::string& sceneName, int count, bool premium) {
  if (count <= 1) return 0;
  return premium ? count - 1 : static_cast<int>((NameHash(sceneName) / 3) % static_cast<unsigned>(count - 1));
}

void SwitchFurniturePlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  if (gestures.Busy()) {
    gestures.Step(input, dt);
    return;
  }
  auto& furniture = static_cast<SwitchFurniture&>(task);
  hf::RectTransform* content = furniture.switchContent.Get();
  if (furniture.IsOver() || !content || input.HasPendingEvents()) return;
  // Wait for the panel to stand in place.
  if (!content->GetNode()->ActiveInHierarchy() || std::abs(content->AnchoredPosition().y - content->Size().y / 2) > 1)
    return;
  hf::Node* list = content->GetNode()->Find("List");
  if (!list || list->ChildCount() == 0) return;
  const int count = list->ChildCount();
  const std::string& scene = hf::Engine::Current().ActiveScene().Name();
  bool premium = forcePremium >= 0 ? forcePremium == 1 : PicksPremium(scene);
  if (gaveUpOnAd) premium = false;
  const int want = Pick(scene, count, premium);
  if (furniture.NowIndex() != want) {
    auto* toggle = list->GetChild(want)->GetComponent<hf::Toggle>();
    if (!toggle || toggle->IsOn()) return;
    Click(gestures, list->GetChild(want));
    gestures.Step(input, dt);
    return;
  }
  hf::Button* confirm = premium ? furniture.AdBtn() : furniture.ReplaceBtn();
  // An advertisement asked for takes a moment to come up; give it that.
  if (premium && adClicks > 0 && (sinceAdClick += dt) < kAdSettle) return;
  if (!Usable(confirm)) {
    // No advertisement ready yet: after a while, a free model will do. Once one has been
    // asked for, its showing keeps the button unusable; that is waited out.
    if (premium && adClicks == 0 && (waitedForAd += dt) > kAdPatience) gaveUpOnAd = true;
    return;
  }
  if (premium) {
    // Usable again after a click: that advertisement closed without the reward.
    if (adClicks >= kAdTries) {
      gaveUpOnAd = true;
      return;
    }
    ++adClicks;
    sinceAdClick = 0;
  }
  Click(gestures, confirm->GetNode());
  gestures.Step(input, dt);
}

HF_REGISTER_AUTOPLAY(SwitchFurniturePlayer)
