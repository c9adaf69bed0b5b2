/*
 * Drives one voice, the playing state that the mixer also reads, from the component's public
 * fields. Operations change the voice under the audio system's mutex while the source is enabled,
 * and those that depend on the fields copy them over first through SyncLocked. OnEnable makes the
 * voice known to the system and OnDisable stops it and takes it away again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace hf {

AudioSource::AudioSource() : voice_(std::make_shared<AudioVoice>()) {}

// Without a system the mixer does not know the voice, so an empty lock is enough. The mutex is not
// recursive: code already holding it must call SyncLocked, not Sync.
std::unique_lock<std::mutex> AudioSource::Lock() const {
  return system_ ? std::unique_lock<std::mutex>(system_->Mutex()) : std::unique_lock<std::mutex>();
}

void AudioSource::SyncLocked() {
  AudioVoice& v = *voice_;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  // The position counts frames of the old clip, so it means nothing in a new one. An unchanged
  // clip is left alone, or the sync in each frame would restart it.
  if (v.clip != clip) {
    v.clip = clip;
    v.state = AudioVoice::State::Stopped;
    v.position = 0;
  }
}

void AudioSource::Sync() {
  auto lock = Lock();
  SyncLocked();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  clip = std::move(c);
  Sync();
}

void AudioSource::SetVolume(float v) {
  volume = v;
  Sync();
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  Sync();
}

void AudioSource::Play() {
  if (!system_) return;  // only enabled sources play
  auto lock = Lock();
  SyncLocked();
  AudioVoice& v = *voice_;
  if (!v.clip) return;
  // A stopped voice keeps its position, so a SetTime made before Play takes effect.
  if (v.state != AudioVoice::State::Stopped) v.position = 0;
  v.state = AudioVoice::State::Playing;
}

void AudioSource::Stop() {
  auto lock = Lock();
  voice_->state = AudioVoice::State::Stopped;
  voice_->position = 0;
}

void AudioSource::Pause() {
  auto lock = Lock();
  if (voice_->state == AudioVoice::State::Playing) voice_->state = AudioVoice::State::Paused;
}

void AudioSource::UnPause() {
  auto lock = Lock();
  if (voice_->state == AudioVoice::State::Paused) voice_->state = AudioVoice::State::Playing;
}

bool AudioSource::IsPlaying() const {
  auto lock = Lock();
  return voice_->state == AudioVoice::State::Playing;
}

bool AudioSource::IsPaused() const {
  auto lock = Lock();
  return voice_->state == AudioVoice::State::Paused;
}

float AudioSource::Time() const {
  auto lock = Lock();
  const AudioVoice& v = *voice_;
  if (!v.clip || v.clip->SampleRate() <= 0) return 0;
  return static_cast<float>(v.position / v.clip->SampleRate());
}

void AudioSource::SetTime(float seconds) {
  auto lock = Lock();
  SyncLocked();
  AudioVoice& v = *voice_;
  if (!v.clip) return;
  double frames = static_cast<double>(std::max(0.0f, seconds)) * v.clip->SampleRate();
  // 2 seconds at 44100 Hz is frame 88200, or the clip's end if that comes sooner.
  v.position = std::min(frames, static_cast<double>(v.clip->Frames()));
}

void AudioSource::OnEnable() {
  system_ = &AudioSystem::Get();
  // Syncing before Attach means the mixer first sees the voice with its current clip and volume.
  Sync();
  system_->Attach(this, voice_);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stop needs system_ still set to take the lock, so the pointer is cleared last.
  Stop();
  if (system_) system_->Detach(this, voice_);
  system_ = nullptr;
}

HF_REGISTER_COMPONENT(AudioSource)

}  // namespace hf
