#pragma once
// A faint copy of a piece where it would stand, so a tab whose piece is not in
// the room still shows where it goes. Child i is the ghost of variant i. While
// the furniture panel is open on this type's tab and nothing of the type stands
// in the room, the ghost of the first variant the player owns is shown; for the
// type whose pieces stand together (Other), the ghost of every owned variant
// whose model is hidden. Otherwise every ghost is hidden.

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/FurnitureRecords.h"

class BuildGhost : public hf::Component {
  HF_COMPONENT(BuildGhost, hf::Component)
  HF_FIELDS(BuildGhost, furnitureType, models)

 public:
  FurnitureType furnitureType = FurnitureType::Bed;
  /// The type's "Models" node: child i is the model of variant i.
  hf::Ptr<hf::Node> models;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void LateUpdate() override;
};
