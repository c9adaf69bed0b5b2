#pragma once
// Sound clips: samples decoded once into floats (-1..1), interleaved per frame.
//
// Loaded by name as assets: "Check" reads content/sounds/Check.wav; a name ending
// in ".wav" is a path under content/ (or an absolute path). WAV files may hold PCM
// at 8 (unsigned), 16, 24 or 32 bits, or IEEE float at 32 or 64 bits (also inside
// the extensible header), mono or stereo, at any sample rate. A data chunk longer
// than the file (a cut-off download, a streaming writer) is read as far as it goes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace hf {

class AudioClip : public Asset {
 public:
  int Channels() const { return channels_; }
  /// Frames per second.
  int SampleRate() const { return sampleRate_; }
  /// Frames (one sample per channel each).
  int64_t Frames() const { return channels_ ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  /// Seconds.
  float Length() const { return sampleRate_ ? static_cast<float>(Frames()) / sampleRate_ : 0.0f; }
  /// Interleaved samples, Frames() × Channels().
  const std::vector<float>& Samples() const { return samples_; }

  /// A clip made in code; null (with `error`) unless 1 or 2 channels and a rate above 0.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                std::string* error = nullptr);
  /// Decodes a WAV file held in memory; `label` (the file name) starts every error.
  static std::shared_ptr<AudioClip> ParseWav(const uint8_t* data, size_t size, const std::string& label,
                                             std::string& error);
  /// Reads and decodes a WAV file; on failure null with `error` = "<path>: <problem>".
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

 private:
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::vector<float> samples_;
};

}  // namespace hf
