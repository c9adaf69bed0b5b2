/*
 * Drives the AudioSource on its own node, looked up afresh on each call, so without one Play and
 * Stop do nothing. Permission comes straight from the registered AudioSettings, so no AudioManager
 * has to be running.
 */
#include "game/services/EffectSource.h"

#include "engine/data/Validation.h"
#include "game/services/AudioManager.h"

HF_REGISTER_COMPONENT(EffectSource)

hf::AudioSource* EffectSource::Source() const { return GetComponent<hf::AudioSource>(); }

bool EffectSource::EffectsAllowed() {
  AudioSettings* settings = AudioSettings::Registered();
  return !settings || settings->SoundAllowed();
}

void EffectSource::Play() {
  hf::AudioSource* source = Source();
  if (!source || !EffectsAllowed()) return;
  source->Stop();
  source->Play();
}

void EffectSource::Stop() {
  if (hf::AudioSource* source = Source()) source->Stop();
}

bool EffectSource::IsPlaying() const {
  hf::AudioSource* source = Source();
  return source && source->IsPlaying();
}

// Polls the switch each frame, since AudioSettings raises no event. A sound stopped here stays
// silent until the next Play, even if effects come back on.
void EffectSource::Update() {
  if (!EffectsAllowed() && IsPlaying()) Stop();
}

void EffectSource::Validate(hf::ValidationReport& report) const {
  hf::AudioSource* source = Source();
  if (!source)
    report.Fault(GetNode(), "EffectSource needs an AudioSource on its node");
  else if (source->playOnAwake)
    report.Fault(GetNode(), "EffectSource: the AudioSource must have playOnAwake off (it would play with sound off)");
}
