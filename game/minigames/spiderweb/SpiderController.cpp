/*
 * Sends a spider off in one of two ways: Move runs it along a path and hides it at the end, while
 * Fall hands it to physics. The caller picks between them and receives the tween from Move.
 * Validate checks that the parts needed for both are there.
 */
#include "game/minigames/spiderweb/SpiderController.h"

#include "engine/animation/Animator.h"
#include "engine/data/Validation.h"
#include "engine/physics/Rigidbody.h"

namespace {
hf::Animator* AnimatorOf(const hf::Node* n) { return n->GetComponentInChildren<hf::Animator>(true); }
}  // namespace

hf::Tween SpiderController::Move() {
  if (hf::Animator* anim = AnimatorOf(GetNode())) anim->SetBool("Run", true);
  // With no points the caller gets an empty tween, and the spider stays active because nothing
  // will complete and hide it.
  if (movePos.empty()) return {};
  hf::PathOptions path;
  path.type = hf::PathType::Linear;
  path.subdivisions = 10;
  path.local = true;
  path.lookAhead = 0.001f;
  // Its back stays toward the room, whichever way it runs across the web.
  if (hf::Node* parent = GetNode()->Parent()) path.up = parent->TransformDirection({0, 0, -1});
  // The node may be gone when the run ends, so the callback holds a handle and checks it before
  // use.
  hf::Ptr<hf::Node> self(GetNode());
  return hf::Tweens::MovePath(GetNode(), movePos, kRunSeconds, path).OnComplete([self] {
    if (hf::Node* n = self.Get()) n->SetActive(false);
  });
}

void SpiderController::Fall() {
  if (auto* body = GetComponent<hf::Rigidbody>()) {
    // A kinematic body ignores gravity, so the flag is cleared first; waking it then keeps a
    // sleeping body from hanging in place.
    body->isKinematic = false;
    body->WakeUp();
  }
}

void SpiderController::Validate(hf::ValidationReport& report) const {
  const hf::Node* self = GetNode();
  hf::Animator* anim = AnimatorOf(self);
  if (!anim) report.Fault(self, "SpiderController needs an Animator (with the bool \"Run\")");
  else if (anim->controller && !anim->HasParameter("Run"))
    report.Fault(self, "SpiderController: the spider's animator has no parameter \"Run\"");
  auto* body = GetComponent<hf::Rigidbody>();
  if (!body) report.Fault(self, "SpiderController needs a Rigidbody (dropping spiders let it fall)");
  else if (!body->isKinematic) report.Fault(self, "SpiderController: the spider's Rigidbody must start kinematic");
  // A spider that runs (off at once, or after waiting) needs somewhere to run.
  if ((isStop || !isFall) && movePos.empty()) report.Fault(self, "SpiderController.movePos is empty: the spider has nowhere to run");
}

HF_REGISTER_COMPONENT(SpiderController)
