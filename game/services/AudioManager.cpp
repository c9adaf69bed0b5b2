/*
 * Plays effects and the music track, asking the registered AudioSettings each time instead of
 * keeping a copy of the switches. An effect goes from its id through the AudioData table to an
 * idle source, and the pool grows when none is idle. Music moves between playing and stopped in
 * GetBackground and StopBackground, which share backgroundTime as the resume point. Validate
 * checks in advance what playback silently skips, such as an id without an entry.
 */
#include "game/services/AudioManager.h"

#include "engine/core/Trace.h"
#include "engine/data/Validation.h"

namespace {
// Not owned; the AudioSettings destructor clears it, so it does not outlive the object it points
// to.
AudioSettings* g_settings = nullptr;
}  // namespace

// ------------------------------------------------------------------ the sound table

const AudioItemData* AudioData::Find(AudioType type) const {
  for (const AudioItemData& item : data)
    if (item.audioType == type) return &item;
  return nullptr;
}

HF_REGISTER_RECORD_ASSET(AudioData)

// ------------------------------------------------------------------ the settings seam

AudioSettings::~AudioSettings() { Unregister(this); }
void AudioSettings::Register(AudioSettings* settings) { g_settings = settings; }
// The comparison matters when a second settings object dies while another is registered: its call
// must not remove the live one.
void AudioSettings::Unregister(AudioSettings* settings) {
  if (g_settings == settings) g_settings = nullptr;
}
AudioSettings* AudioSettings::Registered() { return g_settings; }

bool AudioManager::GetBackAudio() const { return !g_settings || g_settings->MusicAllowed(); }
bool AudioManager::GetSoundAudio() const { return !g_settings || g_settings->SoundAllowed(); }

// ------------------------------------------------------------------ creation

void AudioManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;  // a second copy is on its way out
  hf::Engine::Current().DontDestroyOnLoad(GetNode());
  audioData = hf::Resources::Load<AudioData>("AudioData");
}

// ------------------------------------------------------------------ effects

hf::Node* AudioManager::EffectNode() const { return audioSource ? audioSource->GetNode() : GetNode(); }

std::vector<hf::AudioSource*> AudioManager::EffectSources() const {
  std::vector<hf::AudioSource*> out;
  // The music may sit on the same node; it is never taken for an effect.
  for (hf::AudioSource* s : EffectNode()->GetComponents<hf::AudioSource>())
    if (s != background.Get()) out.push_back(s);
  return out;
}

void AudioManager::PlayAudio(AudioType type) {
  if (!GetSoundAudio() || !audioData) return;
  const AudioItemData* item = audioData->Find(type);
  if (!item) return;
  hf::AudioSource* free = nullptr;
  for (hf::AudioSource* s : EffectSources())
    if (!s->IsPlaying()) {
      free = s;
      break;
    }
  if (!free) {
    // Never refuse an effect: the set of sources grows to the most ever played at once.
    free = EffectNode()->AddComponent<hf::AudioSource>();
    free->playOnAwake = false;
  }
  // A reused source still carries the clip and volume of its last effect, so both are set on every
  // play.
  free->SetClip(item->audio);
  free->SetVolume(item->volume);
  free->Play();
  const char* name = hf::EnumName(type);
  hf::Trace::Emit("sound", name ? name : std::to_string(static_cast<int>(type)));
}

// ------------------------------------------------------------------ music

bool AudioManager::IsBackgroundPlaying() const { return background && background->IsPlaying(); }

void AudioManager::GetBackground() {
  hf::AudioSource* music = background.Get();
  if (!music) return;
  if (GetBackAudio()) {
    if (!music->IsPlaying()) {
      music->Play();
      // backgroundTime is 0 until the first stop, so the first start is from the beginning; music
      // stopped at 12.5 s resumes at 12.5 s.
      music->SetTime(backgroundTime);
    }
  } else if (music->IsPlaying()) {
    backgroundTime = music->Time();
    music->Stop();
  }
}

void AudioManager::StopBackground() {
  hf::AudioSource* music = background.Get();
  // Without the playing check, a second stop would overwrite the remembered position with that of
  // a source already stopped.
  if (!music || !music->IsPlaying()) return;
  backgroundTime = music->Time();
  music->Stop();
}

// ------------------------------------------------------------------ scene checks

void AudioManager::Validate(hf::ValidationReport& report) const {
  if (!audioSource) report.Fault(GetNode(), "AudioManager.audioSource is not set");
  if (!background) report.Fault(GetNode(), "AudioManager.background is not set");
  else if (!background->clip) report.Fault(background->GetNode(), "the music source has no clip");
  // EffectSources leaves the music source out, so a shared source would never be picked for an
  // effect.
  if (audioSource && background && audioSource.Get() == background.Get())
    report.Fault(GetNode(), "AudioManager.audioSource and background are the same source");
  std::string err;
  auto table = hf::Assets::Load<AudioData>("AudioData", &err);
  if (!table) {
    report.Fault(GetNode(), "the sound table \"AudioData\" cannot be read: " + err);
    return;
  }
  // Walks ids 0 to 16, which relies on the enumeration having no gaps and on BarbellVictory being
  // its last value. An id added after it goes unchecked until this bound is moved.
  for (int t = 0; t <= static_cast<int>(AudioType::BarbellVictory); ++t) {
    auto type = static_cast<AudioType>(t);
    const AudioItemData* item = table->Find(type);
    if (!item) report.Fault(GetNode(), std::string("the sound table has no entry for ") + hf::EnumName(type));
    else if (!item->audio) report.Fault(GetNode(), std::string("the sound table's entry for ") + hf::EnumName(type) + " has no clip");
  }
}

HF_REGISTER_COMPONENT(AudioManager)
