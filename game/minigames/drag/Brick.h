#pragma once
// Tiles: the player taps the old, broken tiles and the hand knocks them out one
// after another in tap order; when the last is out the tile bed shows and the
// new tiles are laid, one at a time in child order, onto bed slots of their
// kind. The last tile laid wins. Relies on LevelStatus for the tap, camera,
// tool, skip and the win (Win()), and marks its knock chain Own/Live so a skip
// or a finished task stops it.
//
// Scene: the task node (under the level parent) with this component, its tap
// BoxCollider, "Canvas", "DonePosition" and the camera point; below it:
//   - the old tiles, each with a TileController whose brickParent is this task;
//   - dragTileParent: the new tiles, each a TileDragController with its collider
//     off and an inactive child "Effect" (shown while it is the tile's turn);
//   - tileTips (inactive) and smokeEffect (a template, inactive).
// doneTile (inactive) stays in the room, outside the task node: the bed; each child a slot on layer 9 with a
//     BoxCollider, named "Tile1" or "Tile2", with an inactive child 0 (the tile
//     laid), reachable by the drop ray of a tile carried above it.
// knockTileNum and dragTileNum follow the content: left unset they are counted
// from it, and set in a scene they must agree with it.

#include <vector>

#include "game/flow/LevelStatus.h"

class TileController;

class Brick : public LevelStatus {
  HF_COMPONENT(Brick, LevelStatus)
  HF_FIELDS(Brick, tileTips, smokeEffect, dragTileParent, knockTileNum, dragTileNum, doneTile, handOffset)

 public:
  hf::Ptr<hf::Node> tileTips;
  hf::Ptr<hf::Node> smokeEffect;
  hf::Ptr<hf::Node> dragTileParent;
  /// Old tiles still to knock out; -1 in a scene: the number of old tiles.
  int knockTileNum = -1;
  /// New tiles; -1 in a scene: the children of dragTileParent.
  int dragTileNum = -1;
  hf::Ptr<hf::Node> doneTile;
  /// While knocking, the hand stands at the tile minus this.
  hf::Vector3 handOffset;

  bool IsPlay() const { return isPlay; }
  bool IsMove() const { return isMove; }
  int CurDragTileNum() const { return curDragTileNum; }
  /// The old tiles of this task (TileControllers under its node that name it).
  std::vector<TileController*> OldTiles() const;

  /// Queues a tapped tile; the hand starts on it unless it is busy.
  void AddKnockTile(hf::Node* tile);
  /// The hand walks to the tile and knocks it out.
  void HandKnock(hf::Node* tile);
  /// A new tile was laid.
  void HandleDragTile();

  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Default; }
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;
  void GamePlay() override;
  void DoneDefaultLevel() override;

 private:
  void Knocked(hf::Ptr<hf::Node> tile);
  void ShowTurn(int index);

  /// The counts as the scene set them, for the scene check once they were taken from the content.
  int sceneKnockTileNum = -1;
  int sceneDragTileNum = -1;
  bool counted = false;
  bool isPlay = false;
  bool isMove = false;
  hf::Vector3 defaultPos;
  std::vector<hf::Ptr<hf::Node>> handleTiles;
  int curDragTileNum = 0;
};
