#pragma once
// One item of a furniture list: which variant it stands for, and the "new"
// marker the player clears by picking it for the first time.

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/FurnitureRecords.h"

namespace hf {
class Toggle;
}

class BuildItem : public hf::Component {
  HF_COMPONENT(BuildItem, hf::Component)
  HF_FIELDS(BuildItem, furnitureType, buildIndex)

 public:
  /// Set on the template; a list overwrites it when it marks the item new.
  FurnitureType furnitureType = FurnitureType::Bed;
  /// The variant index the item stands for (the pre-placed default item keeps 0).
  int buildIndex = 0;
  /// The first pick after marking has been handled.
  bool isInit = false;

  int ExecutionOrder() const override { return -100; }

  ::FurnitureType GetFurnitureType() const { return furnitureType; }
  void SetFurnitureType(::FurnitureType t) { furnitureType = t; }
  int BuildIndex() const { return buildIndex; }
  void SetBuildIndex(int i) { buildIndex = i; }

  /// Shows the wobbling "Tip" and, on the first pick, lowers the tab's count and
  /// takes the piece off the new-furniture list.
  void NewBuild();

  hf::Toggle* GetToggle() const;
  void Validate(hf::ValidationReport& report) const override;
};
