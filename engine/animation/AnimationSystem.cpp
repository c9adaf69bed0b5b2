/*
 * Keeps the list of registered animated objects and steps them in registration order. Get adds the
 * service to the engine when it is absent; Find never does, which suits callers that only want to
 * unregister.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

namespace hf {

AnimationSystem& AnimationSystem::Get() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetService<AnimationSystem>()) return *s;
  return *e.AddService(std::make_unique<AnimationSystem>());
}

AnimationSystem* AnimationSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Component* owner, Animated* animated) {
  // A second entry would step the same object twice per frame.
  for (auto& e : entries_)
    if (e.animated == animated) return;
  entries_.push_back({Ptr<Component>(owner), animated});
}

void AnimationSystem::Unregister(Animated* animated) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.animated == animated; }),
                 entries_.end());
}

void AnimationSystem::LateStep(float dt, float unscaledDt) {
  // A step may enable or disable others (active tracks, state hooks): walk a copy and
  // skip whatever left the list meanwhile.
  std::vector<Entry> snapshot = entries_;
  for (auto& e : snapshot) {
    // `animated` is a raw pointer, so the owner handle is tested before it is used. Objects
    // registered during the walk are not in the copy and wait for the next frame.
    if (!e.owner) continue;
    bool still = std::any_of(entries_.begin(), entries_.end(), [&](auto& x) { return x.animated == e.animated; });
    if (still) e.animated->Animate(dt, unscaledDt);
  }
}

}  // namespace hf
