/*
 * Runs a tile repair in two stages: old tiles are knocked out, then new ones are laid. Tapped
 * tiles come in through AddKnockTile and wait in `handleTiles`; HandKnock takes the front one,
 * moves the hand there and, through timers, ends in Knocked, which starts on the next in the
 * queue. `isMove` marks this chain as running, so the hand works on one tile at a time. When
 * knockTileNum reaches 0 the bed appears and ShowTurn opens the first new tile; HandleDragTile
 * counts the tiles laid and calls Win() after the last.
 */
#include "game/minigames/drag/Brick.h"

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/drag/TileController.h"
#include "game/minigames/drag/TileDragController.h"
#include "game/services/AudioManager.h"

namespace {
void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}
}  // namespace

// Only tiles naming this task as brickParent count; a tile under this node with another owner is
// left out. Awake and Validate both count through here, so their numbers rest on the same rule.
std::vector<TileController*> Brick::OldTiles() const {
  std::vector<TileController*> out;
  for (TileController* t : GetNode()->GetComponentsInChildren<TileController>(true))
    if (t->brickParent.Get() == this) out.push_back(t);
  return out;
}

void Brick::Awake() {
  LevelStatus::Awake();
  // Counted from the content: a count set by hand that disagrees would end the
  // knocking early or index past the new tiles.
  sceneKnockTileNum = knockTileNum;
  sceneDragTileNum = dragTileNum;
  counted = true;
  knockTileNum = static_cast<int>(OldTiles().size());
  dragTileNum = dragTileParent ? dragTileParent->ChildCount() : 0;
  curDragTileNum = dragTileNum;
}

void Brick::Start() {
  LevelStatus::Start();
  if (HandController* hand = playerHand.Get()) defaultPos = hand->GetNode()->LocalPosition();
}

void Brick::GamePlay() {
  LevelStatus::GamePlay();
  if (tileTips) tileTips->SetActive(true);
  // Taps in the first half second are dropped, because AddKnockTile ignores tiles until `isPlay`
  // is on.
  Own(hf::Tweens::Timer(GetNode(), 0.5f).OnComplete(Live([this] { isPlay = true; })));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// With tiles A, B and C tapped quickly, A starts at once and leaves the queue while B and C wait
// for Knocked to pick them up. Each old tile should come in once, since every knock takes one off
// knockTileNum.
void Brick::AddKnockTile(hf::Node* tile) {
  if (!isPlay || IsOver()) return;
  handleTiles.emplace_back(tile);
  if (!isMove) HandKnock(handleTiles.front().Get());
}

// Expects `tile` to be the front of the queue, which it removes. A tile takes 0.35 seconds of
// travel and 0.6 of knocking, with the sound 0.65 seconds after the start. Without a hand the
// travel is left out but the timers still run, so the count goes down all the same.
void Brick::HandKnock(hf::Node* tile) {
  isMove = true;
  if (!handleTiles.empty()) handleTiles.erase(handleTiles.begin());
  // The hand may still be on its way back from the last tile; that move has to end or it would
  // pull against the new one.
  hf::Tweens::Kill("MoveDefault");
  HandController* hand = playerHand.Get();
  hf::Ptr<hf::Node> target(tile);
  auto arrived = Live([this, target] {
    Own(hf::Tweens::Timer(GetNode(), 0.3f).OnComplete(Live([] { PlaySound(AudioType::Brick); })));
    if (HandController* h = playerHand.Get()) h->SetStatus(2);
    Own(hf::Tweens::Timer(GetNode(), 0.6f).OnComplete(Live([this, target] { Knocked(target); })));
  });
  if (hand && tile) Own(hf::Tweens::Move(hand->GetNode(), tile->Position() - handOffset, 0.35f).OnComplete(arrived));
  else arrived();
}

// The way back is started and `isMove` cleared before the queue is looked at, so that HandKnock
// for a waiting tile can cancel that move and set `isMove` again. The count falls even if the
// tile's node has gone meanwhile; otherwise the bed would never open.
void Brick::Knocked(hf::Ptr<hf::Node> tile) {
  if (hf::Node* t = tile.Get()) {
    if (hf::Node* smoke = smokeEffect.Get()) {
      hf::Node* copy = hf::Instantiate(smoke, nullptr);
      copy->SetPosition(t->Position() + hf::Vector3{0, 0.15f, 0});
      copy->SetActive(true);
    }
    if (auto* knock = t->GetComponent<TileController>()) knock->KnockTile();
  }
  if (HandController* hand = playerHand.Get())
    Own(hf::Tweens::MoveLocal(hand->GetNode(), defaultPos, 0.3f).SetId("MoveDefault"));
  isMove = false;
  while (!handleTiles.empty() && !handleTiles.front().Get()) handleTiles.erase(handleTiles.begin());
  if (!handleTiles.empty()) HandKnock(handleTiles.front().Get());
  knockTileNum -= 1;
  if (knockTileNum <= 0) {
    ShowTurn(0);
    if (doneTile) doneTile->SetActive(true);
    if (HandController* hand = playerHand.Get())
      Own(hf::Tweens::MoveLocalZ(hand->GetNode(), -3, 0.5f).SetRelative());
  }
}

void Brick::ShowTurn(int index) {
  hf::Node* parent = dragTileParent.Get();
  if (!parent || index < 0 || index >= parent->ChildCount()) return;
  hf::Node* tile = parent->GetChild(index);
  if (auto* c = tile->GetComponent<hf::Collider>()) c->SetEnabled(true);
  if (hf::Node* effect = tile->Find("Effect")) effect->SetActive(true);
}

void Brick::HandleDragTile() {
  if (IsOver()) return;
  PlaySound(AudioType::Check);
  curDragTileNum -= 1;
  if (curDragTileNum > 0) {
    // With 4 tiles, the first one laid leaves 3 and opens index 4 - 3 = 1; the fourth leaves 0 and
    // goes on to the win.
    ShowTurn(dragTileNum - curDragTileNum);
    return;
  }
  if (tileTips) tileTips->SetActive(false);
  Win();
}

void Brick::DoneDefaultLevel() {
  if (tileTips) tileTips->SetActive(false);
  if (hf::Node* bed = doneTile.Get()) {
    bed->SetActive(true);
    for (int i = 0; i < bed->ChildCount(); ++i)
      if (bed->GetChild(i)->ChildCount() > 0) bed->GetChild(i)->GetChild(0)->SetActive(true);
  }
  LevelStatus::DoneDefaultLevel();
}

void Brick::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, tileTips, "tileTips");
  ExpectSet(report, smokeEffect, "smokeEffect");
  ExpectInside(report, tileTips.Get(), "tileTips");
  ExpectOutside(report, doneTile.Get(), "doneTile (the bed)");
  const int oldTiles = static_cast<int>(OldTiles().size());
  // Before Awake the public fields still hold the scene's values; afterwards the copies do. A
  // negative value means unset and is not compared.
  const int knockSet = counted ? sceneKnockTileNum : knockTileNum;
  const int dragSet = counted ? sceneDragTileNum : dragTileNum;
  if (oldTiles == 0) report.Fault(self, "Brick has no old tiles (TileControllers under it naming it)");
  if (knockSet >= 0 && knockSet != oldTiles)
    report.Fault(self, "Brick.knockTileNum is " + std::to_string(knockSet) + " but there are " +
                           std::to_string(oldTiles) + " old tiles");
  const hf::Node* tiles = dragTileParent.Get();
  if (ExpectSet(report, tiles, "dragTileParent") && tiles->ChildCount() == 0)
    report.Fault(tiles, "Brick.dragTileParent holds no new tiles");
  if (tiles && dragSet >= 0 && dragSet != tiles->ChildCount())
    report.Fault(self, "Brick.dragTileNum is " + std::to_string(dragSet) + " but dragTileParent holds " +
                           std::to_string(tiles->ChildCount()) + " tiles");
  const hf::Node* bed = doneTile.Get();
  ExpectSet(report, bed, "doneTile");
  ExpectFieldHidden(report, bed, "doneTile", "it shows when knocking is done");
  int free1 = 0, free2 = 0;
  for (int i = 0; bed && i < bed->ChildCount(); ++i) {
    const hf::Node* slot = bed->GetChild(i);
    if (slot->Name() != "Tile1" && slot->Name() != "Tile2")
      report.Fault(slot, "Brick: a bed slot must be named \"Tile1\" or \"Tile2\"");
    (slot->Name() == "Tile2" ? free2 : free1) += 1;
    if (slot->ChildCount() == 0 || slot->GetChild(0)->ActiveSelf())
      report.Fault(slot, "Brick: a bed slot needs an inactive child 0 (the tile laid)");
  }
  int need1 = 0, need2 = 0;
  for (int i = 0; tiles && i < tiles->ChildCount(); ++i) {
    const hf::Node* tile = tiles->GetChild(i);
    auto* drag = tile->GetComponent<TileDragController>();
    if (!drag) {
      report.Fault(tile, "Brick: every child of dragTileParent needs a TileDragController");
      continue;
    }
    (drag->brickType == TileType::Tile2 ? need2 : need1) += 1;
    if (auto* c = tile->GetComponent<hf::Collider>(); c && c->Enabled())
      report.Fault(tile, "Brick: a new tile's collider must start off (it comes on at its turn)");
    const hf::Node* effect = tile->Find("Effect");
    if (!effect || effect->ActiveSelf()) report.Fault(tile, "Brick: a new tile needs an inactive child \"Effect\"");
  }
  // Each slot must be reachable by a tile of its kind carried above it.
  for (int s = 0; bed && tiles && s < bed->ChildCount(); ++s) {
    const hf::Node* slot = bed->GetChild(s);
    for (int i = 0; i < tiles->ChildCount(); ++i) {
      auto* drag = tiles->GetChild(i)->GetComponent<TileDragController>();
      if (!drag || !drag->Matches(slot)) continue;
      if (std::string why = drag->ReachProblem(slot); !why.empty())
        report.Fault(slot, "Brick: bed slot " + why + " (for tile \"" + tiles->GetChild(i)->Name() + "\")");
      break;
    }
  }
  // Spare slots are accepted, but one kind can't stand in for the other: 3 "Tile1" tiles with 2
  // "Tile1" slots are a fault however many "Tile2" slots are free.
  if (need1 > free1 || need2 > free2)
    report.Fault(self, "Brick: the bed has " + std::to_string(free1) + " \"Tile1\" and " + std::to_string(free2) +
                           " \"Tile2\" slots for " + std::to_string(need1) + " and " + std::to_string(need2) +
                           " new tiles");
}

HF_REGISTER_COMPONENT(Brick)
