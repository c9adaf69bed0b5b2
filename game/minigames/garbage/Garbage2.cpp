/*
 * Makes the order of the sweep matter: reaching the newspaper before the pizza loses the task.
 * PieceReached recognises both pieces by node name and remembers the pizza in isPizza; Pests then
 * sets the cockroaches running, lets the pizza fall apart and reports the loss.
 */
#include "game/minigames/garbage/Garbage2.h"

#include <string>

#include "engine/data/Validation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/minigames/garbage/CockroachController.h"

namespace {
constexpr const char* kPizza = "Pizza";
constexpr const char* kNewspaper = "Newspaper";
}  // namespace

// Pizza then newspaper passes, because isPizza is already true; newspaper then pizza calls Pests
// at the first of the two. Other pieces change nothing.
void Garbage2::PieceReached(hf::Node* piece) {
  if (piece->Name() == kNewspaper && !isPizza) Pests();
  if (piece->Name() == kPizza) isPizza = true;
}

void Garbage2::Pests() {
  StopTaps();
  // The move to the grandparent comes before the run, since the escape paths are relative to this
  // node and would otherwise travel along with the newspaper.
  if (hf::Node* roaches = cockroaches.Get()) {
    // Off the newspaper, which is on its way to the bin.
    if (hf::Node* parent = roaches->Parent()) roaches->SetParent(parent->Parent(), true);
    for (int i = 0; i < roaches->ChildCount(); ++i)
      if (auto* roach = roaches->GetChild(i)->GetComponent<CockroachController>()) roach->Move();
  }
  // Child 0 is the base and slides by tween; children from 1 on are loose parts, released to the
  // physics by switching kinematic off.
  if (hf::Node* food = pizza.Get()) {
    if (hf::Node* base = food->GetChild(0)) {
      Own(hf::Tweens::RotateLocal(base, kBaseSlidRotation, 0.25f));
      Own(hf::Tweens::MoveLocal(base, kBaseSlidPosition, 0.25f));
    }
    for (int i = 1; i < food->ChildCount(); ++i)
      if (auto* body = food->GetChild(i)->GetComponent<hf::Rigidbody>()) body->isKinematic = false;
  }
  // Outside the null checks, so the task is lost even when the cockroaches or the pizza are not
  // set.
  Lose("Lose/Pests");
}

void Garbage2::Validate(hf::ValidationReport& report) const {
  GarbageSweep::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, refuseBin, "refuseBin", "the pest task opens its bin");
  if (ExpectSet(report, pizza, "pizza")) {
    // PieceReached compares this name; under another one isPizza would stay false and the
    // newspaper would lose every time.
    if (pizza->Name() != kPizza || !IsOwnPiece(pizza.Get()))
      report.Fault(pizza.Get(), "Garbage2.pizza must be the piece named \"Pizza\" among the rubbish");
    if (pizza->ChildCount() == 0) report.Fault(pizza.Get(), "Garbage2.pizza needs its base as child 0");
    for (int i = 1; i < pizza->ChildCount(); ++i) {
      const hf::Node* part = pizza->GetChild(i);
      const auto* body = part->GetComponent<hf::Rigidbody>();
      if (!body) report.Fault(part, "Garbage2: the pizza's loose parts need a Rigidbody (they fall)");
      else if (!body->isKinematic)
        report.Fault(part, "Garbage2: the pizza's loose parts must start kinematic (they ride with the pizza)");
    }
  }
  if (!ExpectSet(report, cockroaches, "cockroaches")) return;
  ExpectInside(report, cockroaches.Get(), "cockroaches");
  // Pests hands the cockroaches to this grandparent, so it has to exist and belong to the task.
  const hf::Node* parent = cockroaches->Parent();
  if (!parent || !parent->Parent() || !parent->Parent()->IsChildOf(self))
    report.Fault(cockroaches.Get(), "Garbage2.cockroaches needs a parent and a grandparent inside the task (they "
                                    "stay with the grandparent when they run)");
  for (int i = 0; i < cockroaches->ChildCount(); ++i)
    if (!cockroaches->GetChild(i)->GetComponent<CockroachController>())
      report.Fault(cockroaches->GetChild(i), "Garbage2: every child of cockroaches needs a CockroachController");
}

HF_REGISTER_COMPONENT(Garbage2)
