/*
 * Writes 1 on exit without looking at the value "Status" holds then.
 */
#include "game/foundation/StatusController.h"

#include "engine/animation/Animator.h"

void StatusController::OnStateExit(hf::Animator& animator, const hf::AnimatorStateInfo&) {
  animator.SetInteger("Status", 1);
}

HF_REGISTER_STATE_BEHAVIOUR(StatusController)
