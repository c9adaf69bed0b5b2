/*
 * Restores the stored progression, then runs one routine that starts the level's background load
 * with activation held back and counts a percentage for the label and bar. The level is let in
 * when both the count and the load are far enough.
 */
#include "game/flow/LoadingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/data/Validation.h"
#include "engine/device/Device.h"
#include "game/foundation/LocalData.h"

// Runs before Start, whose routine asks LocalData for the level index.
void LoadingManager::Awake() { LocalData::GameInit(); }

void LoadingManager::Start() {
  hf::Device::SetSleepTimeout(hf::Device::NeverSleep);
  hf::Device::SetRunInBackground(true);
  StartRoutine(LoadLevel(), "LoadLevel");
}

hf::Routine LoadingManager::LoadLevel() {
  co_await hf::WaitEndOfFrame{};
  operation = hf::SceneManager::Get().LoadSceneAsync(LocalData::GetLevelIndex(), false);
  index = 0;
  while (!operation->IsDone()) {
    // The scene manager has said why; a load that cannot finish would keep the bar stepping forever.
    if (operation->Failed()) co_return;
    index += kStepPercent;
    ShowProgress(std::min(index, 100.0f));
    co_await hf::WaitSeconds{kStepSeconds};
    // With steps of 2 the count reaches 100 on the 50th pass; a slower load keeps the loop going,
    // with the display capped at 100.
    if (index >= 100 && operation->Progress() >= 0.9f) {
      co_await hf::WaitSeconds{kHoldSeconds};
      operation->SetAllowSceneActivation(true);
    }
  }
}

void LoadingManager::ShowProgress(float percent) {
  if (progressText) progressText->SetText(FormatPercent(percent));
  if (progressImage) progressImage->SetFillAmount(percent / 100);
}

std::string LoadingManager::FormatPercent(float percent) {
  char buf[32];
  // Whole values print without decimals or an exponent, others in short form: 42 gives "42%", 2.5
  // gives "2.5%".
  if (percent == std::trunc(percent))
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(percent));
  else
    std::snprintf(buf, sizeof buf, "%g%%", static_cast<double>(percent));
  return buf;
}

void LoadingManager::Validate(hf::ValidationReport& report) const {
  if (!progressImage) report.Fault(GetNode(), "LoadingManager.progressImage is not set");
  else if (progressImage->Type() != hf::ImageType::Filled)
    report.Fault(GetNode(), "LoadingManager.progressImage: the image at " + progressImage->GetNode()->Path() +
                                " is not a filled image, so the bar would not grow");
  if (!progressText) report.Fault(GetNode(), "LoadingManager.progressText is not set");
}

HF_REGISTER_COMPONENT(LoadingManager)
