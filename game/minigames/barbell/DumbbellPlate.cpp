/*
 * Takes one plate from the holder to the bar and reports the outcome to its Barbell. Drop hands
 * the plate to physics, and the first contact that counts sets isEnd, which makes both contact
 * handlers ignore what follows.
 */
#include "game/minigames/barbell/DumbbellPlate.h"

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/minigames/barbell/Barbell.h"
#include "game/services/AudioManager.h"

void DumbbellPlate::Drop() {
  // Keeps the world pose while changing parent, so the plate does not jump; its local position is
  // now in the bar's frame, the one point is given in.
  if (Barbell* game = parent.Get(); game && game->barbell) GetNode()->SetParent(game->barbell.Get(), true);
  if (!rigid) return;
  rigid->isKinematic = false;
  // Let go, it falls straight down from where it hung; the swing that carried it is not its own motion.
  rigid->SetVelocity(hf::Vector3::Zero());
  rigid->SetAngularVelocity(hf::Vector3::Zero());
}

void DumbbellPlate::OnTriggerEnter(hf::Collider* other) {
  if (isEnd || !other || !other->GetNode()->CompareTag("BarbellPoint")) return;
  isEnd = true;
  if (meshCollider) meshCollider->SetEnabled(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::BarbellVictory);
  // Four loops of 0.125 s last 0.5 s, the same as the slide below, so the next plate is called as
  // this one settles.
  hf::Tweens::ShakeRotation(GetNode(), 0.125f, {0, 10, 0}, 10, 180, false)
      .SetLoops(4, hf::LoopType::Incremental)
      .OnComplete(WhileAlive([this] {
        GetNode()->SetLocalEulerAngles(hf::Vector3::Zero());
        if (Barbell* game = parent.Get()) game->SetDumbbellPlate();
      }));
  hf::Tweens::MoveLocal(GetNode(), point, 0.5f);
  // Kinematic again, so gravity does not pull against the slide.
  if (rigid) rigid->isKinematic = true;
}

void DumbbellPlate::OnCollisionEnter(const hf::Collision&) {
  if (isEnd) return;
  isEnd = true;
  if (rigid) rigid->isKinematic = false;
  if (Barbell* game = parent.Get()) game->Fail();
}

void DumbbellPlate::Validate(hf::ValidationReport& report) const {
  if (!parent) report.Fault(GetNode(), "DumbbellPlate.parent is not set");
  if (!meshCollider) report.Fault(GetNode(), "DumbbellPlate.meshCollider is not set");
  if (!rigid) report.Fault(GetNode(), "DumbbellPlate.rigid is not set");
  else if (!rigid->isKinematic)
    report.Fault(GetNode(), "DumbbellPlate.rigid must be kinematic at load (the plate falls only when dropped)");
}

HF_REGISTER_COMPONENT(DumbbellPlate)
