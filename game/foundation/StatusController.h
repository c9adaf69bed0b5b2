#pragma once
// Animator state behaviour: leaving its state puts the hand's "Status" back to
// 1, so a one-shot tool animation returns to the holding pose.

#include "engine/animation/StateBehaviour.h"

class StatusController : public hf::StateBehaviour {
 public:
  void OnStateExit(hf::Animator& animator, const hf::AnimatorStateInfo& state) override;
};
