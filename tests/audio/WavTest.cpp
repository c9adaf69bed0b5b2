/*
 * Checks how AudioClip is built from WAV bytes, from files on disk and from samples in code. A
 * WavSpec describes one file, faults included; MakeWav lays it out as RIFF chunks, taking the data
 * bytes from EncodeSamples. The result goes straight to AudioClip::ParseWav or is written to disk
 * for Assets::Load. An untouched spec gives a well-formed header, so a case that changes one field
 * shows the effect of that field alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"

using namespace hf;

namespace {

// Builds WAV bytes by hand so each case shows exactly what its header says.
struct WavSpec {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::vector<double> samples;  // interleaved, -1..1
  bool extensible = false;
  // Negative means the align is worked out from channels and bits; 0 and up is written as given.
  int blockAlignOverride = -1;
  int dataSizeExtra = 0;      // claims more data than is there
  bool oddChunkFirst = false;  // an odd-sized chunk (and its pad byte) before fmt
  bool dataBeforeFmt = false;
  bool omitFmt = false, omitData = false;
};

// Writes the low byte first whatever the host's byte order, so 0x1234 becomes 34 12. Bits above
// the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Reads exactly four characters and no terminator, which is why the format chunk's id is spelled
// "fmt " with a space.
void PutId(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The float branches must come first: any other tag and width pair falls through to the integer
// branches by width alone. A 16-bit float spec therefore gets 16-bit integers, and a 12-bit one
// gets four bytes a sample, which is enough for cases that expect the header to be refused.
std::vector<uint8_t> EncodeSamples(const WavSpec& s) {
  std::vector<uint8_t> d;
  for (double x : s.samples) {
    if (s.tag == 3 && s.bits == 32) {
      float f = static_cast<float>(x);
      uint32_t u;
      // Copies the bit pattern, not the value; Put32 then fixes the byte order.
      std::memcpy(&u, &f, 4);
      Put32(d, u);
    } else if (s.tag == 3 && s.bits == 64) {
      uint64_t u;
      std::memcpy(&u, &x, 8);
      Put32(d, static_cast<uint32_t>(u));
      Put32(d, static_cast<uint32_t>(u >> 32));
    } else if (s.bits == 8) {
      // 8-bit WAV samples are unsigned around 128: 0.5 gives 63.5, rounds to 64 and is stored as
      // 192, while -0.5 is stored as 64.
      d.push_back(static_cast<uint8_t>(std::lround(x * 127) + 128));
    } else if (s.bits == 16) {
      // The signed step keeps two's complement for negatives: -0.5 rounds to -16384 and is stored
      // as 0xC000.
      Put16(d, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767))));
    } else if (s.bits == 24) {
      int32_t v = static_cast<int32_t>(std::lround(x * 8388607));
      d.push_back(v & 0xFF);
      d.push_back((v >> 8) & 0xFF);
      d.push_back((v >> 16) & 0xFF);
    } else {
      Put32(d, static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * 2147483647.0))));
    }
  }
  return d;
}

std::vector<uint8_t> MakeWav(const WavSpec& s) {
  std::vector<uint8_t> fmt;
  Put16(fmt, s.extensible ? 0xFFFE : s.tag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Stereo at 16 bits gives 2 * 2 = 4. The division drops remainders, so 12 bits count as one
  // byte.
  uint16_t align = s.blockAlignOverride >= 0 ? s.blockAlignOverride : s.channels * (s.bits / 8);
  Put32(fmt, s.rate * align);
  Put16(fmt, align);
  Put16(fmt, s.bits);
  if (s.extensible) {
    // Counts the extension bytes that follow: 2 for the valid bits, 4 for the channel mask and 16
    // for the GUID.
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, s.channels == 2 ? 3 : 4);
    Put16(fmt, s.tag);  // the sub-format GUID's leading tag, rest of the GUID below
    const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), rest, rest + 14);
  }
  std::vector<uint8_t> data = EncodeSamples(s);
  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  // The claimed size is separate from the content so that a header can promise more than it holds.
  auto chunk = [&](const char* id, const std::vector<uint8_t>& c, uint32_t claimed) {
    PutId(body, id);
    Put32(body, claimed);
    for (uint8_t x : c) body.push_back(x);
    // Chunks start at even offsets. The pad byte is not part of the claimed size: "abc" claims 3
    // and takes up 4.
    if (c.size() & 1) body.push_back(0);
  };
  if (s.oddChunkFirst) chunk("LIST", {'a', 'b', 'c'}, 3);
  auto putData = [&] {
    if (!s.omitData) chunk("data", data, static_cast<uint32_t>(data.size() + s.dataSizeExtra));
  };
  if (s.dataBeforeFmt) putData();
  if (!s.omitFmt) chunk("fmt ", fmt, static_cast<uint32_t>(fmt.size()));
  if (!s.dataBeforeFmt) putData();
  std::vector<uint8_t> out;
  PutId(out, "RIFF");
  // Counts everything after this field, so the file is 8 bytes longer. It uses the real bytes and
  // ignores dataSizeExtra.
  Put32(out, static_cast<uint32_t>(body.size()));
  for (uint8_t x : body) out.push_back(x);
  return out;
}

TEST(WavTest, EachSampleFormatDecodesToTheSameValues) {
  const std::vector<double> mono = {0.0, 0.5, -0.5, 0.25};
  const std::vector<double> stereo = {0.5, -0.5, 0.25, -0.25};
  struct Case {
    const char* name;
    WavSpec spec;
    float tolerance;
  };
  auto spec = [](uint16_t tag, uint16_t ch, uint16_t bits, std::vector<double> s) {
    WavSpec w;
    w.tag = tag;
    w.channels = ch;
    w.bits = bits;
    w.samples = std::move(s);
    return w;
  };
  // Tolerances widen as the sample width shrinks. The 32-bit float cases allow 0 because these
  // values are exact in binary.
  Case cases[] = {
      {"8-bit PCM mono", spec(1, 1, 8, mono), 1.0f / 64},
      {"16-bit PCM stereo", spec(1, 2, 16, stereo), 1e-4f},
      {"24-bit PCM mono", spec(1, 1, 24, mono), 1e-6f},
      {"32-bit PCM stereo", spec(1, 2, 32, stereo), 1e-6f},
      {"32-bit float stereo", spec(3, 2, 32, stereo), 0},
      {"64-bit float mono", spec(3, 1, 64, mono), 1e-7f},
      {"extensible 16-bit", spec(1, 2, 16, stereo), 1e-4f},
      {"extensible float", spec(3, 1, 32, mono), 0},
      {"odd chunk before fmt", spec(1, 1, 16, mono), 1e-4f},
      {"data before fmt", spec(1, 1, 16, mono), 1e-4f},
  };
  // Flags are set by position, so inserting or reordering cases above means changing these indices
  // too.
  cases[6].spec.extensible = cases[7].spec.extensible = true;
  cases[8].spec.oddChunkFirst = true;
  cases[9].spec.dataBeforeFmt = true;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Differs from the spec's default of 8000, so the rate check depends on the header field.
    c.spec.rate = 22050;
    auto bytes = MakeWav(c.spec);
    std::string err;
    auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "t.wav", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->Channels(), c.spec.channels);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // Stops here on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(clip->Samples().size(), c.spec.samples.size());
    EXPECT_EQ(clip->Frames(), static_cast<int64_t>(c.spec.samples.size() / c.spec.channels));
    for (size_t i = 0; i < c.spec.samples.size(); ++i)
      EXPECT_NEAR(clip->Samples()[i], c.spec.samples[i], c.tolerance + 1e-7f) << "sample " << i;
  }
}

TEST(WavTest, DataLongerThanTheFileIsReadAsFarAsItGoes) {
  WavSpec s;
  s.samples = {0.1, 0.2, 0.3};
  // The header claims 1006 bytes where 6 follow, and the clip must still hold those three frames.
  s.dataSizeExtra = 1000;
  auto bytes = MakeWav(s);
  std::string err;
  auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "cut.wav", err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->Frames(), 3);
  EXPECT_NEAR(clip->Length(), 3.0f / 8000, 1e-7f);
}

TEST(WavTest, BrokenHeadersGiveOneLineNamingTheFile) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    const char* expect;
  };
  // Delays building until the loop calls it. The lambda copies f because the parameter is gone
  // once with returns.
  auto with = [](std::function<void(WavSpec&)> f) {
    return [f] {
      WavSpec s;
      s.samples = {0.0, 0.5};
      f(s);
      return MakeWav(s);
    };
  };
  const Case cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "not a RIFF/WAVE file"},
      {"big-endian", with([](WavSpec&) {}), "not a RIFF/WAVE file"},
      {"no fmt", with([](WavSpec& s) { s.omitFmt = true; }), "no fmt chunk"},
      {"no data", with([](WavSpec& s) { s.omitData = true; }), "no data chunk"},
      {"ADPCM", with([](WavSpec& s) { s.tag = 2; }), "sample format 2 is neither PCM (1) nor float (3)"},
      {"12-bit", with([](WavSpec& s) { s.bits = 12; }), "12-bit PCM samples are not supported"},
      {"16-bit float", with([](WavSpec& s) { s.tag = 3; }), "16-bit float samples are not supported"},
      {"surround", with([](WavSpec& s) { s.channels = 6; s.samples.assign(6, 0.0); }),
       "6 channels; only mono and stereo are supported"},
      {"rate 0", with([](WavSpec& s) { s.rate = 0; }), "a sample rate of 0"},
      {"block align", with([](WavSpec& s) { s.blockAlignOverride = 3; }), "block align 3 does not match"},
      {"fmt cut short",
       [] {
         WavSpec s;
         s.samples = {0.0};
         s.omitData = true;
         auto b = MakeWav(s);
         // Keeps 30 bytes, which ends inside the byte-rate field.
         b.resize(12 + 8 + 10);  // fmt header says 16 bytes, 10 are there
         return b;
       },
       "the fmt chunk is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = c.make();
    // Picked by the case's name: without this patch the bytes are a valid file and the parse would
    // succeed.
    if (std::string(c.name) == "big-endian") std::memcpy(bytes.data(), "RIFX", 4);
    std::string err;
    EXPECT_FALSE(AudioClip::ParseWav(bytes.data(), bytes.size(), "sounds/Bad.wav", err));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("sounds/Bad.wav: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST(WavTest, ClipsLoadByNameFromTheSoundsFolder) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "hf_wav_XXXXXX").string();
  // Replaces the six X's in place, so pattern holds the real directory name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::create_directories(dir / "sounds");
  WavSpec s;
  s.rate = 16000;
  // 1600 mono frames at 16000 a second last the 0.1 s expected below.
  s.samples.assign(1600, 0.25);
  auto bytes = MakeWav(s);
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir / "sounds" / "Check.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
  Assets::SetContentRoot(dir.string());
  std::string err;
  auto clip = Assets::Load<AudioClip>("Check", &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
  auto byPath = Assets::Load<AudioClip>("sounds/Check.wav");
  ASSERT_TRUE(byPath) << "a name ending in .wav is a path under content/";
  EXPECT_EQ(byPath->Frames(), 1600);
  EXPECT_FALSE(Assets::Load<AudioClip>("Missing", &err));
  EXPECT_NE(err.find((dir / "sounds" / "Missing.wav").string() + ": cannot open the file"), std::string::npos) << err;
  Assets::SetContentRoot("");
  fs::remove_all(dir);
}

TEST(WavTest, ClipsMadeInCodeNeedOneOrTwoChannels) {
  std::string err;
  // Three samples fill one whole three-channel frame, so only the channel count can be the reason
  // for refusal.
  EXPECT_FALSE(AudioClip::FromSamples({0, 0, 0}, 3, 44100, &err));
  EXPECT_FALSE(err.empty());
  auto c = AudioClip::FromSamples({0.1f, 0.2f, 0.3f}, 2, 44100);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Frames(), 1) << "a trailing half frame is dropped";
}

}  // namespace
