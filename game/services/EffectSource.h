#pragma once
// A task's own sound (a fire's crackle, running water, boards being rubbed)
// played on an audio source of its node, following the player's effects switch
// like every sound of the sound player: Play() does nothing while effects are
// off, and a sound still running stops the frame effects are switched off.
//
// Scene: on the node of an AudioSource whose playOnAwake is off (otherwise the
// source would start by itself, switch or no switch).

#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"

class EffectSource : public hf::Component {
  HF_COMPONENT(EffectSource, hf::Component)

 public:
  /// Starts the source from its beginning, when effects are on.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// True when the player's settings allow sound effects (no settings: allowed).
  static bool EffectsAllowed();

  /// An AudioSource on the same node with playOnAwake off.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Update() override;

 private:
  hf::AudioSource* Source() const;
};
