#include "app/desktop/SdlAudioDevice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace hf::app {

namespace {
// Asking ALSA for a card that isn't there fills the terminal with its complaints;
// with no sound server and no sound card there is nothing to ask.
bool SoundMightBeThere() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  // With an error code, a failed lookup counts as absent instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native", ec) ||
                     std::filesystem::exists(std::string(runtime) + "/pipewire-0", ec));
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioSystem& audio) {
  if (!SoundMightBeThere()) {
    Log::Info("audio: no sound device; playing silent");
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(audio));
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
#ifdef __EMSCRIPTEN__
  // The page's audio runs on its main thread between frames: a buffer shorter than a
  // couple of frames runs dry (a crackle) whenever one frame is slow.
  want.samples = 2048;
#else
  want.samples = 512;  // the mixer holds its lock for one buffer
#endif
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = d.get();
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!d->device_) {
    Log::Error(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); playing silent");
    return nullptr;
  }
  d->rate_ = have.freq;
  SDL_PauseAudioDevice(d->device_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  // A stereo float frame takes 8 bytes, so 4096 bytes ask for 512 frames.
  d->audio_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), d->rate_);
}

}  // namespace hf::app
