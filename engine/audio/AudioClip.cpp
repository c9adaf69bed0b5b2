/*
 * Turns WAV data into clips of interleaved float samples. LoadWav reads a whole file into memory
 * and hands it to ParseWav, which walks the RIFF chunks, remembers the format fields and where the
 * sample data lies, and checks them together once the walk is over. Only then does Decode convert
 * the samples. FromSamples builds a clip from samples made in code and bypasses the parser. A
 * loader registered during static initialisation connects asset names to LoadWav. Failures come
 * back as a null clip with a message.
 */
#include "engine/audio/AudioClip.h"
#include "engine/data/JsonFile.h"

#include <cstring>

namespace hf {

namespace {

// Putting the value together byte by byte reads little-endian data the same way on any host and
// needs no alignment of p.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted
  // as a plain int would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Converts frames * channels samples into out. There is no bounds check here: p must hold that
// many samples of bits / 8 bytes, which ParseWav ensures by deriving frames from the bytes
// present. An unhandled tag and width returns false, with out already resized.
bool Decode(const uint8_t* p, size_t frames, int channels, uint16_t tag, int bits, std::vector<float>& out) {
  size_t n = frames * channels;
  out.resize(n);
  if (tag == kPcm) {
    switch (bits) {
      case 8:
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -1, 128 becomes 0 and 255
        // becomes about 0.992.
        for (size_t i = 0; i < n; ++i) out[i] = (static_cast<int>(p[i]) - 128) / 128.0f;
        return true;
      case 16:
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(U16(p + 2 * i)) / 32768.0f;
        return true;
      case 24:
        for (size_t i = 0; i < n; ++i) {
          const uint8_t* s = p + 3 * i;
          // The three bytes go into the top of a 32-bit word, so the shift back down by 8 carries
          // the sign along. FF FF FF becomes 0xFFFFFF00 and then -1; without this it would read as
          // 16777215.
          int32_t v = static_cast<int32_t>((static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16) |
                                           (static_cast<uint32_t>(s[2]) << 24)) >> 8;
          out[i] = v / 8388608.0f;
        }
        return true;
      case 32:
        // Divided as double, since a float cannot hold every 32-bit integer; rounding to float
        // happens once, at the end.
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(static_cast<int32_t>(U32(p + 4 * i)) / 2147483648.0);
        return true;
    }
    return false;
  }
  if (tag == kFloat) {
    if (bits == 32) {
      for (size_t i = 0; i < n; ++i) {
        uint32_t u = U32(p + 4 * i);
        float f;
        // Copies the bit pattern, which a cast would convert as a number. Float samples are not
        // clamped, so a file may bring in values beyond -1..1.
        std::memcpy(&f, &u, 4);
        out[i] = f;
      }
      return true;
    }
    if (bits == 64) {
      for (size_t i = 0; i < n; ++i) {
        // The low word comes first in the file.
        uint64_t u = static_cast<uint64_t>(U32(p + 8 * i)) | (static_cast<uint64_t>(U32(p + 8 * i + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        out[i] = static_cast<float>(d);
      }
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                  std::string* error) {
  if (channels < 1 || channels > 2 || sampleRate <= 0) {
    if (error) *error = "a clip needs 1 or 2 channels and a sample rate above 0";
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->channels_ = channels;
  c->sampleRate_ = sampleRate;
  // Drops an incomplete last frame: 5 samples in stereo become 5 / 2 * 2 = 4.
  interleaved.resize(interleaved.size() / channels * channels);
  c->samples_ = std::move(interleaved);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const uint8_t* data, size_t size, const std::string& label,
                                               std::string& error) {
  auto fail = [&](const std::string& problem) -> std::shared_ptr<AudioClip> {
    error = label + ": " + problem;
    return nullptr;
  };
  // The size test must come first, as the comparisons read up to byte 12. The RIFF length at
  // offset 4 is not consulted.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFmt = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;
  size_t at = 12;
  // Runs while a full 8-byte chunk header fits. Unknown chunks are skipped, fmt and data may come
  // in either order because nothing is decoded until the loop ends, and a repeated chunk replaces
  // the earlier one.
  while (at + 8 <= size) {
    const uint8_t* h = data + at;
    uint32_t chunkSize = U32(h + 4);
    size_t bodyAt = at + 8;
    size_t available = size - bodyAt;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      // The fields read below take up the first 16 bytes of the body.
      if (chunkSize < 16 || chunkSize > available) return fail("the fmt chunk is cut short");
      const uint8_t* f = data + bodyAt;
      tag = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (tag == kExtensible) {
        if (chunkSize < 40) return fail("the extensible fmt chunk is cut short");
        tag = U16(f + 24);  // the sub-format GUID starts with the plain format tag
      }
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      pcm = data + bodyAt;
      // A declared size beyond the end is cut to what is there: 5000 declared with 1000 bytes left
      // gives 1000.
      pcmBytes = std::min<size_t>(chunkSize, available);
    }
    // Chunks are padded to an even length.
    size_t next = bodyAt + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    // A 5-byte chunk at 12 has its body at 20 and the next header at 26. The offset can fail to
    // grow only if the sum wraps around in a narrow size_t, and the loop would then never end.
    if (next <= at) break;
    at = next;
  }
  if (!haveFmt) return fail("no fmt chunk");
  if (!pcm) return fail("no data chunk");
  if (tag != kPcm && tag != kFloat)
    return fail("sample format " + std::to_string(tag) + " is neither PCM (1) nor float (3)");
  // Accepts just the widths Decode handles for each tag, which is why its result can be ignored
  // below.
  bool bitsOk = tag == kPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!bitsOk)
    return fail(std::to_string(bits) + "-bit " + (tag == kPcm ? "PCM" : "float") + " samples are not supported");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels; only mono and stereo are supported");
  if (rate == 0) return fail("a sample rate of 0");
  // For example, 16-bit stereo gives 2 * 2 = 4 bytes. The checks above keep this above zero, so it
  // can be divided by below.
  size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  if (blockAlign != frameBytes)
    return fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits");

  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = channels;
  clip->sampleRate_ = static_cast<int>(rate);
  // The integer division leaves out a partial last frame: 10 bytes at 4 per frame give 2 frames.
  Decode(pcm, pcmBytes / frameBytes, channels, tag, bits, clip->samples_);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadTextFile(path, bytes)) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, error);
}

namespace {
// The variable exists so that its initialiser runs at start-up and registers the loader.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<AudioClip>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    // The suffix test is case-sensitive, and a name that already ends in .wav does not get the
    // sounds/ folder.
    std::string rel = name.ends_with(".wav") ? name : "sounds/" + name + ".wav";
    return AudioClip::LoadWav(Assets::PathOf(rel), error);
  });
  return true;
}();
}  // namespace

}  // namespace hf
