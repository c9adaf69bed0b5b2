#pragma once
// One tab of the furniture panel: a click sound, the furniture list it shows
// while it is on, and a "Tip" mark while its type has furniture the player has
// not looked at yet (the list seen, or every new piece picked).

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/FurnitureRecords.h"

namespace hf {
class CanvasGroup;
class Toggle;
}  // namespace hf

class BuildTab : public hf::Component {
  HF_COMPONENT(BuildTab, hf::Component)
  HF_FIELDS(BuildTab, furnitureType, page)

 public:
  FurnitureType furnitureType = FurnitureType::Bed;
  /// The list shown while this tab is on and hidden (faded out, not hit) while it is off.
  /// The list's node stays active, so it hears the build screen when it starts.
  hf::Ptr<hf::CanvasGroup> page;
  /// Furniture of this type not yet looked at.
  int newUnlockedNum = 0;
  /// The tip has been started on this visit.
  bool isInit = false;

  int ExecutionOrder() const override { return -100; }

  /// Handler of OnHandleNewBuild: +1 per new piece announced, -1 per piece looked at.
  void HandleUnlockedNum(FurnitureType type, int target);
  /// The player has looked at this tab's list: nothing of it counts as new any more.
  void Seen();

  hf::Toggle* GetToggle() const;
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};
