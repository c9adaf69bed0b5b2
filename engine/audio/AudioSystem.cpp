/*
 * Holds the voices of the enabled sources and moves them on in one of two ways: Mix does it while
 * producing samples for a device, and AdvanceClock does it from frame time for the null device.
 * BeginFrame first lets the sources push their fields into their voices, then calls the device.
 * The mutex guards the voices and the master volume, while the list of sources is used outside it
 * and so belongs to the main thread.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace hf {

void NullAudioDevice::Advance(AudioSystem& audio, float unscaledSeconds) { audio.AdvanceClock(unscaledSeconds); }

AudioSystem& AudioSystem::Get() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetService<AudioSystem>()) return *s;
  return *e.AddService(std::make_unique<AudioSystem>());
}

// Unlike Get, this adds no service and gives null when there is no engine or no audio system yet.
AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()), engine_(&Engine::Current()) {}

AudioSystem::~AudioSystem() { device_.reset(); }

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Destroys the old device before the new one is stored; a plain assignment would store first and
  // destroy afterwards.
  device_.reset();
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::SetMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

float AudioSystem::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

int AudioSystem::PlayingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](auto& v) { return v->state == AudioVoice::State::Playing; }));
}

void AudioSystem::Attach(AudioSource* source, std::shared_ptr<AudioVoice> voice) {
  // Attaching again adds nothing; a voice listed twice would be mixed twice and move at double
  // speed.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
  std::lock_guard lock(mutex_);
  if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(std::move(voice));
}

void AudioSystem::Detach(AudioSource* source, const std::shared_ptr<AudioVoice>& voice) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  // Mix holds this mutex for its whole buffer, so once the voice is erased here no mixing still
  // uses it.
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void AudioSystem::BeginFrame() {
  // Sync takes the mutex itself, so it must not be held here.
  for (auto* s : sources_) s->Sync();
  device_->Advance(*this, engine_->GetTime().unscaledDeltaTime);
}

// The caller holds the mutex. In a clip of 100 frames, moving 10 on from 95 leaves a looping voice
// at 5 and a non-looping one stopped at 0.
void AudioSystem::AdvanceLocked(AudioVoice& v, double frames) {
  if (v.state != AudioVoice::State::Playing) return;
  int64_t total = v.clip ? v.clip->Frames() : 0;
  if (total <= 0) {
    v.state = AudioVoice::State::Stopped;
    v.position = 0;
    return;
  }
  v.position += frames;
  if (v.position < static_cast<double>(total)) return;
  if (v.loop) {
    v.position = std::fmod(v.position, static_cast<double>(total));
  } else {
    v.state = AudioVoice::State::Stopped;
    v.position = 0;
  }
}

// Seconds become frames at each clip's own rate: 0.02 s of a 44100 Hz clip is 882 frames.
void AudioSystem::AdvanceClock(float seconds) {
  if (seconds <= 0) return;
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v->clip) AdvanceLocked(*v, static_cast<double>(seconds) * v->clip->SampleRate());
}

void AudioSystem::Mix(float* out, int frames, int sampleRate) {
  if (!out || frames <= 0) return;
  // The buffer is cleared before the remaining checks because the voices add into it, and so that
  // a return or an idle mixer yields silence.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  if (sampleRate <= 0) return;
  std::lock_guard lock(mutex_);
  for (auto& vp : voices_) {
    AudioVoice& v = *vp;
    if (v.state != AudioVoice::State::Playing || !v.clip) continue;
    const AudioClip& clip = *v.clip;
    const int64_t total = clip.Frames();
    if (total <= 0) {
      // With an empty clip any amount stops the voice.
      AdvanceLocked(v, 1);
      continue;
    }
    const int ch = clip.Channels();
    const float* s = clip.Samples().data();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 at a time.
    const double step = static_cast<double>(clip.SampleRate()) / sampleRate;
    const float gain = v.volume * masterVolume_;
    double pos = v.position;
    if (pos >= static_cast<double>(total)) {  // set to the very end
      // Moving by 0 is enough to settle it: a looping voice wraps to the start, another one stops.
      AdvanceLocked(v, 0);
      if (v.state != AudioVoice::State::Playing) continue;
      pos = v.position;
    }
    for (int i = 0; i < frames; ++i) {
      int64_t i0 = static_cast<int64_t>(pos);
      int64_t i1 = i0 + 1;
      // The last frame has no successor, so a loop blends into its first frame and a single run
      // repeats the last one.
      if (i1 >= total) i1 = v.loop ? 0 : i0;
      // Linear interpolation: position 10.25 takes frame 10 plus a quarter of the way to frame 11.
      float t = static_cast<float>(pos - static_cast<double>(i0));
      float l0 = s[i0 * ch], l1 = s[i1 * ch];
      float l = l0 + (l1 - l0) * t;
      float r = l;
      if (ch == 2) {
        float r0 = s[i0 * ch + 1], r1 = s[i1 * ch + 1];
        r = r0 + (r1 - r0) * t;
      }
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
      pos += step;
      if (pos >= static_cast<double>(total)) {
        // The rest of the buffer gets nothing more from this voice.
        if (!v.loop) break;
        // A step can be longer than a very short clip, so one subtraction might not do: with 3
        // frames, position 10 wraps to 1.
        pos = std::fmod(pos, static_cast<double>(total));
      }
    }
    if (pos >= static_cast<double>(total) && !v.loop) {
      v.state = AudioVoice::State::Stopped;
      // Play keeps a stopped voice's position, so it has to go back to 0 here for the next Play to
      // start at the beginning.
      v.position = 0;
    } else {
      v.position = pos;
    }
  }
  // Hard limit: several loud sources together would otherwise wrap in the device's format.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hf
