/*
 * Shows a tool model in the hand and sets the animator pose that goes with it. Each Switch
 * operation goes through Show, which turns one node on and writes "Status". None of them turns
 * another tool off, so whoever changes tools has to hide the previous one first. ToolNode only
 * looks a node up and changes nothing.
 */
#include "game/flow/HandController.h"

#include "engine/data/Validation.h"
#include "engine/particles/ParticleEffect.h"

void HandController::Start() {
  defaultPos = GetNode()->LocalPosition();
  defaultRotate = GetNode()->LocalEulerAngles();
}

// Searched for on each call rather than cached, so the result needs a null check every time, as in
// SetStatus.
hf::Animator* HandController::Anim() const { return GetNode()->GetComponentInChildren<hf::Animator>(true); }

void HandController::SetStatus(int status) {
  if (hf::Animator* anim = Anim()) anim->SetInteger("Status", status);
}

// A tool that is not set is skipped, yet the pose still changes.
void HandController::Show(const hf::Ptr<hf::Node>& tool, int status) {
  if (hf::Node* n = tool.Get()) n->SetActive(true);
  SetStatus(status);
}

void HandController::SwitchHammer() { Show(hammer, 1); }
void HandController::SwitchClip() { Show(clip, 5); }
void HandController::SwitchBroom() { Show(broom, 3); }
void HandController::SwitchPaint() { Show(paint, 1); }
void HandController::SwitchSpatula() { Show(spatula, 1); }
void HandController::SwitchHamburger() { Show(hamburger, 1); }
void HandController::SwitchMop() { Show(mop, 3); }
void HandController::SwitchHammer2() { Show(hammer2, 1); }
void HandController::SwitchRag() { Show(rag, 6); }

void HandController::SwitchWaterPipe() {
  Show(waterPipe, 1);
  // Show activates the pipe before its effect is started. A pipe without a usable "Effect" child
  // is still shown, just with nothing playing.
  if (hf::Node* pipe = waterPipe.Get())
    if (hf::Node* effect = pipe->Find("Effect"))
      if (auto* particles = effect->GetComponent<hf::ParticleEffect>()) particles->Play();
}

hf::Node* HandController::ToolNode(ToolType type) const {
  switch (type) {
    case ToolType::Hammer: return hammer.Get();
    case ToolType::Clip: return clip.Get();
    case ToolType::Broom: return broom.Get();
    case ToolType::Paint: return paint.Get();
    case ToolType::Spatula: return spatula.Get();
    case ToolType::Hamburger: return hamburger.Get();
    case ToolType::Mop: return mop.Get();
    case ToolType::Hammer2: return hammer2.Get();
    case ToolType::Rag: return rag.Get();
    case ToolType::WaterPipe: return waterPipe.Get();
  }
  // Reached by a value outside the enum, such as 10 cast to ToolType.
  return nullptr;
}

void HandController::Validate(hf::ValidationReport& report) const {
  const std::pair<const char*, const hf::Ptr<hf::Node>*> tools[] = {
      {"hammer", &hammer}, {"clip", &clip},           {"broom", &broom},     {"paint", &paint},
      {"spatula", &spatula}, {"mop", &mop},           {"hamburger", &hamburger}, {"hammer2", &hammer2},
      {"rag", &rag},       {"waterPipe", &waterPipe}};
  for (auto& [name, tool] : tools)
    if (!*tool) report.Fault(GetNode(), std::string("HandController.") + name + " is not set");
  // The loop above already reports an unset pipe, so the effect is checked only when there is one.
  if (hf::Node* pipe = waterPipe.Get()) {
    hf::Node* effect = pipe->Find("Effect");
    if (!effect || !effect->GetComponent<hf::ParticleEffect>())
      report.Fault(pipe, "the water pipe needs a child \"Effect\" with a ParticleEffect");
  }
  hf::Animator* anim = Anim();
  if (!anim) report.Fault(GetNode(), "HandController needs an Animator (with the int parameter \"Status\")");
  else if (anim->controller && !anim->HasParameter("Status"))
    report.Fault(GetNode(), "the hand's animator has no parameter \"Status\"");
}

HF_REGISTER_COMPONENT(HandController)
