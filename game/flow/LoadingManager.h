#pragma once
// The loading scene's manager: restores the progression, keeps the screen
// awake and loads the level being played behind a progress bar that always
// takes at least 2.5 s, so a fast device still shows the bar filling.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadingManager : public hf::Component {
  HF_COMPONENT(LoadingManager, hf::Component)
  HF_FIELDS(LoadingManager, progressImage, progressText)
 public:
  /// Seconds between two steps of the bar.
  static constexpr float kStepSeconds = 0.05f;
  /// Percent added per step.
  static constexpr float kStepPercent = 2;
  /// Seconds the full bar stays before the level is let in.
  static constexpr float kHoldSeconds = 0.25f;

  /// The bar: its fill amount (0..1) shows the progress.
  hf::Ptr<hf::Image> progressImage;
  /// The progress as a percentage ("2%" .. "100%").
  hf::Ptr<hf::Text> progressText;

  /// Percent counted so far (grows past 100 while the bar holds at full).
  float Index() const { return index; }
  /// The level's background load; null until the first frame has ended.
  const std::shared_ptr<hf::SceneLoadOperation>& Operation() const { return operation; }
  /// The label for a percentage: a plain number followed by "%".
  static std::string FormatPercent(float percent);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  hf::Routine LoadLevel();
  void ShowProgress(float percent);

  std::shared_ptr<hf::SceneLoadOperation> operation;
  float index = 0;
};
