#include "game/services/AdButtonStatus.h"

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/foundation/BaseAction.h"
#include "game/services/AdsManager.h"

namespace {
constexpr const char* kMarker = "AdLoad";
}

void AdButtonStatus::Awake() {
  adLoad = GetNode()->Find(kMarker);
  if (!adLoad) return;
  // One turn every 2 s about the world z axis, for ever, with the tweens' default ease.
  hf::Tweens::Rotate(adLoad.Get(), {0, 0, -360}, 2, hf::RotateMode::AddWorld).SetLoops(-1, hf::LoopType::Restart);
}

void AdButtonStatus::OnEnable() {
  BaseAction::OnRefreshAdBtn.Subscribe(this, &AdButtonStatus::RefreshAdBtn);
  AdsManager* ads = AdsManager::Instance();
  RefreshAdBtn(ads ? ads->RewardedIsLoaded() : false);
}

void AdButtonStatus::OnDisable() { BaseAction::OnRefreshAdBtn.Unsubscribe(this, &AdButtonStatus::RefreshAdBtn); }

void AdButtonStatus::OnDestroy() {
  if (adLoad) hf::Tweens::Kill(adLoad.Get());
}

void AdButtonStatus::RefreshAdBtn(bool isLoaded) {
  // Without an advertising manager there is nothing to wait for: rewards are granted at once.
  AdsManager* ads = AdsManager::Instance();
  bool ready = isLoaded || !ads || ads->IsNotAd();
  if (auto* button = GetComponent<hf::Button>()) button->SetInteractable(ready);
  if (adLoad) adLoad->SetActive(!ready);
}

void AdButtonStatus::Validate(hf::ValidationReport& report) const {
  if (!GetComponent<hf::Button>()) report.Fault(GetNode(), "AdButtonStatus: needs a Button on its node");
  if (!GetNode()->Find(kMarker))
    report.Fault(GetNode(), "AdButtonStatus: needs a child \"AdLoad\" (the loading marker)");
}

HF_REGISTER_COMPONENT(AdButtonStatus)
