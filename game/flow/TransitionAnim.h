#pragma once
// Covers the screen while a scene loads in the background: the trips between a
// level and the build scene. Lives for the whole run, so its routine outlasts
// the scene change it causes. The covering look is its animator's (scene data):
// trigger "Start" plays a non-looping state that covers the screen, "End"
// uncovers it.

#include "engine/animation/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/Singleton.h"

class TransitionAnim : public Singleton<TransitionAnim> {
  HF_COMPONENT(TransitionAnim, Singleton<TransitionAnim>)
 public:
  /// True when a new transition may start; false while one runs.
  bool LoadAble() const { return loadAble; }
  /// Covers the screen, loads scene `sceneIndex` and uncovers it over the new scene.
  /// Dropped while a transition runs.
  void LoadScene(int sceneIndex);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;

 private:
  hf::Routine Transition(int sceneIndex);
  /// The current state of the animator has played through once.
  bool IsAnimationDone() const;
  void Uncover();

  hf::Ptr<hf::Animator> anim;
  bool loadAble = false;
};
