/*
 * Checks how audio sources start, stop, keep their position and are mixed. Sources hang on nodes
 * of a fresh Engine, while AudioSystem is reached through a global Get() and the time scale is
 * static, so tests that change the scale or master volume put them back. Positions move in one of
 * two ways: by engine frames of 1/60 s, or, once a PullDevice is set, only by the samples that Mix
 * hands out. The last test runs Mix on a second thread while the main one controls the sources.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

using namespace hf;

namespace {

// Every frame is the same, so mixed output does not depend on the position. The size of frame sets
// the channel count, and a fractional frame count is cut: 0.05 s at 22050 Hz gives 1102 frames.
std::shared_ptr<AudioClip> Constant(float seconds, int rate, std::vector<float> frame) {
  int ch = static_cast<int>(frame.size());
  std::vector<float> s;
  for (int i = 0; i < static_cast<int>(seconds * rate); ++i) s.insert(s.end(), frame.begin(), frame.end());
  return AudioClip::FromSamples(std::move(s), ch, rate);
}

// Stands in for a device that pulls samples on its own thread: frames alone move nothing.
class PullDevice : public AudioDevice {
 public:
  // Nothing but the name is overridden; the tests play the device's part by calling
  // AudioSystem::Mix themselves.
  const char* Name() const override { return "pull"; }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  // playOnAwake is switched off before any frame runs, so a source stays silent until the test
  // calls Play.
  AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = false) {
    Node* n = engine.CreateNode(name);
    auto* s = n->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  Engine engine;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOfUnscaledTimeThenStops) {
  AudioSource* s = MakeSource("Fx", Constant(0.5f, 8000, {0.1f}));
  Time::SetTimeScale(0);  // an advertisement is on screen: sound goes on
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // 29 frames are 0.483 s, just short of the 0.5 s clip, and two more make 0.517 s. Stopping at
  // exactly 30 would leave the result to rounding.
  engine.RunFrames(29);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 29.0f / 60, 1e-3f);
  engine.RunFrames(2);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0.0f) << "an ended source is back at the start";
  // The scale is static and would otherwise carry over into later tests in the same process.
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndKeepsPlaying) {
  AudioSource* s = MakeSource("Music", Constant(0.5f, 8000, {0.1f}), true);
  s->Play();
  engine.RunFrames(45);  // 0.75 s
  EXPECT_TRUE(s->IsPlaying());
  // 0.75 s played less one full pass of 0.5 s.
  EXPECT_NEAR(s->Time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseAndSetTimeKeepOrMoveThePosition) {
  AudioSource* music = MakeSource("Background", Constant(10, 8000, {0.1f}), true);
  music->Play();
  engine.RunFrames(60);
  music->Pause();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(music->IsPaused());
  engine.RunFrames(60);
  EXPECT_NEAR(music->Time(), 1.0f, 1e-3f) << "paused: the position holds";
  music->UnPause();
  engine.RunFrames(30);
  EXPECT_NEAR(music->Time(), 1.5f, 1e-3f);

  // Music off and on again: the position is remembered, the source stopped, started and moved.
  float remembered = music->Time();
  music->Stop();
  EXPECT_FLOAT_EQ(music->Time(), 0.0f);
  // Time spent stopped must not count towards the position.
  engine.RunFrames(30);
  music->Play();
  // Comes after Play, and half a second of frames then takes the remembered 1.5 s to 2.0 s.
  music->SetTime(remembered);
  engine.RunFrames(30);
  EXPECT_NEAR(music->Time(), 2.0f, 1e-3f);

  music->Play();
  EXPECT_FLOAT_EQ(music->Time(), 0.0f) << "Play on a playing source starts over";
  music->Stop();
  music->SetTime(4);
  music->Play();
  EXPECT_NEAR(music->Time(), 4.0f, 1e-3f) << "a stopped source starts where SetTime put it";
  // Held at the end even though this source loops; wrapping would have given 9 s.
  music->SetTime(99);
  EXPECT_NEAR(music->Time(), 10.0f, 1e-3f) << "clamped to the clip";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndDisablingStops) {
  AudioSource* s = MakeSource("Swap", Constant(2, 8000, {0.1f}));
  s->Play();
  engine.RunFrames(10);
  s->clip = Constant(2, 8000, {0.2f});  // written directly, picked up next frame
  // clip is a plain field, so the source learns of the change only when a frame runs. SetActive
  // below needs no such step.
  engine.Step();
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  s->GetNode()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_FALSE(s->IsPlaying()) << "a disabled source does not play";
  s->GetNode()->SetActive(true);
  EXPECT_FALSE(s->IsPlaying()) << "playOnAwake is off";
  // Looked at each time the node is switched on, not just the first time.
  s->playOnAwake = true;
  s->GetNode()->SetActive(false);
  s->GetNode()->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SourcesAddedAtRunTimePlayAlongsideTheFirst) {
  auto clip = Constant(0.25f, 8000, {0.1f});
  Node* player = engine.CreateNode("AudioManager");
  auto* first = player->AddComponent<AudioSource>();
  first->playOnAwake = false;
  // The effect player's way: reuse the first idle source, else add one.
  auto playEffect = [&] {
    for (auto* s : player->GetComponents<AudioSource>())
      if (!s->IsPlaying()) {
        s->clip = clip;
        s->Play();
        return;
      }
    auto* added = player->AddComponent<AudioSource>();
    added->clip = clip;
    added->playOnAwake = false;
    added->Play();
  };
  // Three calls with no frame between them: the first takes the idle source, the other two find
  // all busy and add one each.
  playEffect();
  playEffect();
  playEffect();
  EXPECT_EQ(player->GetComponents<AudioSource>().size(), 3u);
  EXPECT_EQ(AudioSystem::Get().PlayingCount(), 3);
  // The clip lasts 15 frames, so 16 carry every source past its end.
  engine.RunFrames(16);
  EXPECT_EQ(AudioSystem::Get().PlayingCount(), 0);
  playEffect();
  EXPECT_EQ(player->GetComponents<AudioSource>().size(), 3u) << "an idle source is reused";
  EXPECT_TRUE(first->IsPlaying());
}

TEST_F(AudioSourceTest, MixerSumsPlayingSourcesAtTheirVolumes) {
  AudioSystem& audio = AudioSystem::Get();
  audio.SetDevice(std::make_unique<PullDevice>());
  AudioSource* mono = MakeSource("Mono", Constant(1, 44100, {0.5f}));
  AudioSource* stereo = MakeSource("Stereo", Constant(1, 44100, {0.25f, -0.25f}));
  // Never started. Its 0.9 would stand out at once if idle sources were mixed in.
  AudioSource* silent = MakeSource("Stopped", Constant(1, 44100, {0.9f}));
  (void)silent;
  mono->Play();
  stereo->SetVolume(0.5f);
  stereo->Play();
  // Filled with 7 to show that Mix overwrites the buffer instead of adding to it.
  std::vector<float> out(2 * 64, 7.0f);
  audio.Mix(out.data(), 64, 44100);
  for (int i = 0; i < 64; ++i) {
    // The mono source goes to both sides at 0.5, and the stereo one adds 0.25 × 0.5 on the left
    // and takes as much away on the right.
    ASSERT_NEAR(out[2 * i], 0.5f + 0.125f, 1e-6f) << "left, frame " << i;
    ASSERT_NEAR(out[2 * i + 1], 0.5f - 0.125f, 1e-6f) << "right, frame " << i;
  }
  audio.SetMasterVolume(0.5f);
  audio.Mix(out.data(), 1, 44100);
  EXPECT_NEAR(out[0], 0.3125f, 1e-6f);
  audio.SetMasterVolume(1);
  // 64 frames from the first Mix and one from the second.
  EXPECT_NEAR(mono->Time(), 65.0f / 44100, 1e-6f) << "the mixer moves the positions";
}

TEST_F(AudioSourceTest, MixerResamplesAndItsPullsDriveThePositions) {
  AudioSystem& audio = AudioSystem::Get();
  audio.SetDevice(std::make_unique<PullDevice>());
  std::vector<float> ramp;
  for (int i = 0; i < 11025; ++i) ramp.push_back(i / 11025.0f);  // 0.5 s at 22050 Hz
  AudioSource* s = MakeSource("Ramp", AudioClip::FromSamples(ramp, 1, 22050));
  s->Play();
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(s->Time(), 0.0f) << "with a pulling device, frames alone move nothing";

  std::vector<float> out(2 * 4);
  // The clip has half the output rate, so each output frame moves half a source sample and every
  // second one falls between two samples.
  audio.Mix(out.data(), 4, 44100);
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.5f / 11025, 1e-6f) << "half way between the first two samples";
  EXPECT_NEAR(out[4], 1.0f / 11025, 1e-6f);

  std::vector<float> big(2 * 22050);
  audio.Mix(big.data(), 11025, 44100);
  EXPECT_NEAR(s->Time(), (4 + 11025) / 44100.0f, 1e-5f);
  EXPECT_TRUE(s->IsPlaying());
  // The clip fills 22050 output frames and 11029 are used up, so only 11021 of the frames asked
  // for here still have sound.
  audio.Mix(big.data(), 22050, 44100);
  EXPECT_FALSE(s->IsPlaying()) << "ran out of samples part way through the buffer";
  EXPECT_FLOAT_EQ(big[2 * 22049], 0.0f) << "nothing after the end";
}

TEST_F(AudioSourceTest, MixingOnAnotherThreadWhileTheGameControlsSources) {
  AudioSystem& audio = AudioSystem::Get();
  audio.SetDevice(std::make_unique<PullDevice>());
  // Clips of 0.05 s make loops and endings happen often while the two threads overlap.
  AudioSource* a = MakeSource("A", Constant(0.05f, 44100, {0.2f}), true);
  AudioSource* b = MakeSource("B", Constant(0.05f, 22050, {0.1f, 0.3f}));
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> buf(2 * 256);
    while (!done) audio.Mix(buf.data(), 256, 48000);
  });
  // The loop checks no values: what matters is that these calls can overlap with Mix without a
  // crash or a hang. SetTime stays between 0 and 0.04 s, inside the clip.
  for (int i = 0; i < 300; ++i) {
    a->Play();
    b->Play();
    b->SetTime(0.01f * (i % 5));
    if (i % 3 == 0) a->Pause();
    if (i % 7 == 0) a->UnPause();
    (void)a->Time();
    (void)b->IsPlaying();
    engine.Step();
  }
  // Must come before join, or the thread would never leave its loop. Joining here also ends the
  // mixing before the fixture's engine goes away.
  done = true;
  device.join();
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
}

}  // namespace
