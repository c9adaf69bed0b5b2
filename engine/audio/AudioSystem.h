#pragma once
// The audio system: every enabled audio source, the mixer and the output device.
//
// Who moves the sources on: whoever consumes their samples. With the null device
// (headless, and the fallback when no sound card opens) that is the game clock: at
// the start of every frame each playing source moves on by the frame's unscaled
// time, so a clip plays for its length of game time whatever the time scale, and
// stops (unless looping) when that time has passed. With a real device (app/) the
// device's own thread calls Mix, which both produces the samples and moves the
// positions, so what the game reads (IsPlaying, Time) is what the speaker plays,
// never ahead of or behind it.
//
// Threads: Mix and the sources' operations share one mutex; Mix holds it for one
// buffer, so keep device buffers small (a few hundred frames). Get, SetDevice and
// everything else stay on the main thread; a device keeps the AudioSystem pointer
// it was given instead of calling Get from its own thread.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace hf {

class AudioSource;
class AudioSystem;

/// Where mixed sound goes. A device pulling samples on its own thread calls
/// AudioSystem::Mix from there and leaves Advance empty.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Called on the main thread at the start of every frame with its unscaled length.
  virtual void Advance(AudioSystem& audio, float unscaledSeconds) {}
  /// Short label for logs ("null", "SDL").
  virtual const char* Name() const = 0;
};

/// No output: keeps the sources in time with the game clock.
class NullAudioDevice final : public AudioDevice {
 public:
  void Advance(AudioSystem& audio, float unscaledSeconds) override;
  const char* Name() const override { return "null"; }
};

/// The playing state of one source, shared with the mixer; guarded by the system's mutex.
struct AudioVoice {
  enum class State { Stopped = 0, Playing = 1, Paused = 2 };
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  ///< 0..1
  bool loop = false;
  State state = State::Stopped;
  double position = 0;  ///< frames into the clip
};

class AudioSystem final : public EngineService {
 public:
  /// The current engine's audio system, added (with the null device) on first use.
  static AudioSystem& Get();
  static AudioSystem* Find();

  AudioSystem();
  /// Closes the device first, so no mixing outlives the sources.
  ~AudioSystem() override;

  /// Installs the output device (null: back to the null device). The old one is closed first.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }

  /// Writes `frames` stereo frames (L, R interleaved) summing every playing source at its
  /// volume, resampled to `sampleRate`, and moves the sources on. Any thread.
  void Mix(float* stereoOut, int frames, int sampleRate);
  /// Moves every playing source on by `seconds` without producing sound.
  void AdvanceClock(float seconds);

  /// Multiplies everything the mixer puts out (0..1).
  void SetMasterVolume(float v);
  float MasterVolume() const;
  /// Sources playing right now.
  int PlayingCount() const;

  void BeginFrame() override;

  // --- used by AudioSource
  std::mutex& Mutex() const { return mutex_; }
  void Attach(AudioSource* source, std::shared_ptr<AudioVoice> voice);
  void Detach(AudioSource* source, const std::shared_ptr<AudioVoice>& voice);

 private:
  void AdvanceLocked(AudioVoice& v, double frames);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<AudioVoice>> voices_;  // guarded
  float masterVolume_ = 1;                           // guarded
  std::vector<AudioSource*> sources_;                // main thread only
  std::unique_ptr<AudioDevice> device_;
  Engine* engine_;  // the engine whose frames advance the null device
};

}  // namespace hf
