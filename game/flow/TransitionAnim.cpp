#include "game/flow/TransitionAnim.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {
constexpr const char* kStartTrigger = "Start";
constexpr const char* kEndTrigger = "End";
// Progress of a held load is 0.9; a float comparison with 0.9 itself may miss it.
constexpr float kHeldProgress = 0.899f;
}  // namespace

void TransitionAnim::Awake() {
  Singleton::Awake();
  anim = GetComponent<hf::Animator>();
  // The cover must keep moving while the game's time is stopped under it.
  if (anim)
    anim->SetUnscaledTime(true);
  else
    hf::Log::Error(GetNode()->Path() + ": TransitionAnim: no Animator on the node, scene changes will not be covered");
  loadAble = true;
  hf::DontDestroyOnLoad(GetNode());
}

void TransitionAnim::LoadScene(int sceneIndex) {
  if (!loadAble) return;
  StartRoutine(Transition(sceneIndex), "Transition");
}

hf::Routine TransitionAnim::Transition(int sceneIndex) {
  auto operation = hf::SceneManager::Get().LoadSceneAsync(sceneIndex, false);
  loadAble = false;
  hf::Time::SetTimeScale(0);
  if (anim) anim->SetTrigger(kStartTrigger);
  co_await hf::WaitFrame{};
  while (operation->Progress() < kHeldProgress) {
    // A scene that cannot load would leave the game stopped under the cover.
    if (operation->Failed()) {
      Uncover();
      co_return;
    }
    co_await hf::WaitFrame{};
  }
  while (!IsAnimationDone()) co_await hf::WaitFrame{};
  operation->SetAllowSceneActivation(true);
  hf::Tweens::KillAll(false);
  Uncover();
}

void TransitionAnim::Uncover() {
  hf::Time::SetTimeScale(1);
  if (anim) anim->SetTrigger(kEndTrigger);
  loadAble = true;
}

bool TransitionAnim::IsAnimationDone() const {
  // Without an animator there is nothing to wait for.
  return !anim || anim->GetCurrentStateInfo().normalizedTime >= 1;
}

void TransitionAnim::Validate(hf::ValidationReport& report) const {
  const hf::Animator* a = GetComponent<hf::Animator>();
  if (!a) {
    report.Fault(GetNode(), "TransitionAnim needs an Animator on its node");
    return;
  }
  if (!a->controller) return;  // the animator reports that itself
  const hf::AnimatorController& c = *a->controller;
  for (const char* trigger : {kStartTrigger, kEndTrigger}) {
    int p = c.FindParameter(trigger);
    if (p < 0 || c.parameters[p].type != hf::AnimatorParameterType::Trigger)
      report.Fault(GetNode(), std::string("TransitionAnim: the animator needs a trigger \"") + trigger + "\"");
  }
  // The routine waits for the covering state to play through: it must end.
  int start = c.FindParameter(kStartTrigger);
  bool leads = false;
  auto check = [&](const hf::AnimatorTransition& t) {
    for (auto& cond : t.conditions)
      if (cond.parameter == start) {
        leads = true;
        const hf::AnimatorState& s = c.states[t.destination];
        if (s.loop)
          report.Fault(GetNode(), "TransitionAnim: state \"" + s.name +
                                      "\" entered on \"Start\" loops, so the cover would never be done");
      }
  };
  if (start >= 0) {
    for (auto& s : c.states)
      for (auto& t : s.transitions) check(t);
    for (auto& t : c.anyStateTransitions) check(t);
    if (!leads) report.Fault(GetNode(), "TransitionAnim: no animator transition is taken on \"Start\"");
  }
}

HF_REGISTER_COMPONENT(TransitionAnim)
