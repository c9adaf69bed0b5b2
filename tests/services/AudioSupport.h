#pragma once
// The run's sound player as the services tests need it: an effect source, a
// looping music track, and a sound table made here so the tests need no sound files.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/services/AudioManager.h"

namespace hftest {

inline std::shared_ptr<hf::AudioClip> Tone(float seconds) {
  constexpr int kRate = 8000;
  return hf::AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * kRate), 0.1f), 1, kRate);
}

inline AudioManager* MakeAudioManager(hf::Engine& engine) {
  auto table = std::make_shared<AudioData>();
  table->data.push_back({AudioType::Check, Tone(0.05f), 1});
  table->SetName("AudioData");
  hf::Assets::Add(typeid(AudioData), "AudioData", table);

  hf::Node* n = engine.CreateNode("Audio");
  n->SetActive(false);
  auto* effects = n->AddComponent<hf::AudioSource>();
  effects->playOnAwake = false;
  auto* music = n->CreateChild("Music")->AddComponent<hf::AudioSource>();
  music->SetClip(Tone(60));
  music->loop = true;
  music->playOnAwake = false;
  auto* audio = n->AddComponent<AudioManager>();
  audio->audioSource = effects;
  audio->background = music;
  n->SetActive(true);
  return audio;
}

inline bool MusicPlaying(AudioManager* audio) { return audio->IsBackgroundPlaying(); }

}  // namespace hftest
