/*
 * Takes an old tile through two separate steps: a tap only puts it in its Brick's queue, and
 * KnockTile later breaks it apart. The tap counts only while the Brick is in play.
 */
#include "game/minigames/drag/TileController.h"

#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/minigames/drag/Brick.h"

namespace {
constexpr const char* kCentrePiece = "polySurface36";
}

void TileController::OnPointerDown() {
  Brick* owner = brickParent.Get();
  if (!owner || !owner->IsPlay()) return;
  // With its collider off the tile takes no second tap, so it is queued once. A tap before play
  // returns above and leaves the collider on.
  if (auto* c = GetComponent<hf::Collider>()) c->SetEnabled(false);
  owner->AddKnockTile(GetNode());
}

void TileController::KnockTile() {
  hf::Node* tile = GetNode();
  // The pieces must stop being kinematic before the explosion, since a kinematic body does not
  // react to forces.
  for (int i = 0; i < tile->ChildCount(); ++i)
    if (auto* body = tile->GetChild(i)->GetComponent<hf::Rigidbody>()) body->isKinematic = false;
  if (hf::Node* centre = tile->Find(kCentrePiece))
    if (auto* body = centre->GetComponent<hf::Rigidbody>())
      body->AddExplosionForce(2000, centre->Position() - hf::Vector3{0, 0.15f, 0}, 5);
  // The timer tests the node again when it fires, as the tile may be gone by then.
  hf::Ptr<hf::Node> self(tile);
  hf::Tweens::Timer(tile, 1.5f).OnComplete([self] {
    if (hf::Node* n = self.Get()) n->SetActive(false);
  });
}

void TileController::Validate(hf::ValidationReport& report) const {
  const hf::Node* tile = GetNode();
  if (!brickParent) report.Fault(tile, "TileController.brickParent is not set");
  if (!GetComponent<hf::Collider>()) report.Fault(tile, "TileController needs a collider for the tap");
  const hf::Node* centre = tile->Find(kCentrePiece);
  if (!centre || !centre->GetComponent<hf::Rigidbody>())
    report.Fault(tile, "TileController needs a child \"polySurface36\" with a Rigidbody (the explosion's centre)");
  for (int i = 0; i < tile->ChildCount(); ++i)
    if (auto* body = tile->GetChild(i)->GetComponent<hf::Rigidbody>(); body && !body->isKinematic)
      report.Fault(tile->GetChild(i), "TileController: the tile's pieces must start kinematic (they fall when knocked)");
}

HF_REGISTER_COMPONENT(TileController)
