/*
 * Opens SDL's default sound device and shuts it down again. Start looks for signs of sound on the
 * machine before it touches SDL, then records what it has opened, so that the destructor undoes
 * just that much after a failure part way.
 */
#include "app/desktop/AudioOutput.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace hf::app {

AudioOutput::~AudioOutput() {
  // The device is closed first: that ends the callbacks, which were given `this`.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// Asking ALSA for a card that isn't there fills the terminal with its complaints;
// with no sound server and no sound card there is nothing to ask.
bool SoundMightBeThere() {
  if (std::getenv("SDL_AUDIODRIVER")) return true;
  // With an error code, `exists` reports false instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (std::getenv("PULSE_SERVER")) return true;
  if (runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native", ec) ||
                  std::filesystem::exists(std::string(runtime) + "/pipewire-0", ec)))
    return true;
  return false;
}
}  // namespace

bool AudioOutput::Start() {
  if (!SoundMightBeThere()) {
    Log::Info("audio: no sound device; playing silent");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  // The rate alone may differ from `want`, say 44100 instead of 48000; SDL converts the rest.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    Log::Error(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); playing silent");
    return false;
  }
  rate_ = have.freq;
  // The device opens paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  (void)out;
  std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace hf::app
