#pragma once
// A new tile of the tile bed. Its turn comes when its collider is switched on;
// carried 0.2 above where it lay, it drops straight down (up to 1) onto a free
// bed slot named after its kind and is laid there at once.

#include "engine/data/ComponentRegistry.h"
#include "game/minigames/drag/DragPiece.h"
#include "game/minigames/drag/DragTypes.h"

class Brick;

class TileDragController : public DragPiece {
  HF_COMPONENT(TileDragController, DragPiece)
  HF_FIELDS(TileDragController, brickParent, brickType)

 public:
  hf::Ptr<Brick> brickParent;
  TileType brickType = TileType::Tile1;

  bool GateOpen() const override { return true; }
  hf::Vector3 CarryPosition(hf::Vector3 target) const override { return {target.x, Rest().y + 0.2f, target.z}; }
  hf::Vector3 DropDirection() const override { return hf::Vector3::Down(); }
  float DropLength() const override { return 1; }
  bool Matches(const hf::Node* slot) const override;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Place(hf::Node* slot) override;
};
