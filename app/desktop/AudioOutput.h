#pragma once
// The SDL audio device: 48 kHz float stereo, filled from the engine's mixer on
// SDL's audio thread. Without a device (none, or it cannot be opened) the run
// goes on silent, after one line in the log.

#include <SDL.h>

namespace hf::app {

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the device and starts pulling; false when there is no device.
  bool Start();

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  bool subsystem_ = false;
};

}  // namespace hf::app
