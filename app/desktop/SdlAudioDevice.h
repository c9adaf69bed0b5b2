#pragma once
// The sound card through SDL: 48 kHz float stereo pulled from the engine's mixer
// on SDL's audio thread. Its consumption moves the sources on (see AudioSystem.h),
// so what the game reads of a source is what the speaker plays.

#include <SDL.h>

#include <memory>

#include "engine/audio/AudioSystem.h"

namespace hf::app {

class SdlAudioDevice final : public AudioDevice {
 public:
  /// Opens the default sound device for `audio`; null, after one log line, when there
  /// is none (the run then keeps the clock-driven null device and plays silent).
  static std::unique_ptr<SdlAudioDevice> Open(AudioSystem& audio);
  /// Stops the device: no mixing happens after this returns.
  ~SdlAudioDevice() override;
  const char* Name() const override { return "SDL"; }

 private:
  explicit SdlAudioDevice(AudioSystem& audio) : audio_(&audio) {}
  static void Callback(void* self, Uint8* stream, int bytes);
  AudioSystem* audio_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
};

}  // namespace hf::app
