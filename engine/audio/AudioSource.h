#pragma once
// AudioSource: plays one clip at a time on its node; a node may hold several.
//
//   Play     from the beginning (or from where SetTime put a stopped source);
//            on a playing or paused source it starts over;
//   Stop     stops and goes back to 0;
//   Pause / UnPause keep the position;
//   IsPlaying is false while stopped or paused, and once a non-looping clip has ended.
// The fields may be written directly; the system picks changes up at the start of
// the next frame (the setters apply at once). Giving a source another clip stops it.
// A source plays only while enabled; disabling it stops it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class AudioSource : public Component {
  HF_COMPONENT(AudioSource, Component)
  HF_FIELDS(AudioSource, clip, volume, loop, playOnAwake)
 public:
  AudioSource();

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  ///< 0..1
  bool loop = false;
  /// Play `clip` whenever the source is enabled.
  bool playOnAwake = true;

  void SetClip(std::shared_ptr<AudioClip> c);
  void SetVolume(float v);
  void SetLoop(bool l);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;
  /// Position in seconds.
  float Time() const;
  /// Moves the position (clamped to the clip); a stopped source starts there on Play.
  void SetTime(float seconds);

  /// Pushes the fields to the mixer; the system calls it every frame.
  void Sync();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Locks the system's mutex while the voice is visible to the mixer.
  std::unique_lock<std::mutex> Lock() const;
  void SyncLocked();

  std::shared_ptr<AudioVoice> voice_;
  AudioSystem* system_ = nullptr;
};

}  // namespace hf
