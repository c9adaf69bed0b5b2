#pragma once
// An old, broken tile. Tapped while its task plays, it queues itself for the
// hand's knock; knocked, its pieces fall and fly apart and the tile is gone
// 1.5 s later.
//
// Scene: a collider on the tile's node for the tap; children that each carry a
// kinematic Rigidbody, one of them named "polySurface36" (the explosion's
// centre lies 0.15 below it).

#include "engine/data/ComponentRegistry.h"

class Brick;

class TileController : public hf::Component {
  HF_COMPONENT(TileController, hf::Component)
  HF_FIELDS(TileController, brickParent)

 public:
  hf::Ptr<Brick> brickParent;

  /// The pieces fall, the centre piece is blown apart, the tile hides 1.5 s later.
  void KnockTile();

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void OnPointerDown() override;
};
