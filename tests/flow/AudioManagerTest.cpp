// The run's sound player: effects on a growing set of sources, the settings,
// the music's remembered position, and the sound table resource.

#include <gtest/gtest.h>

#include "flow/FlowSupport.h"

namespace hftest {
namespace {

/// Settings the test flips by hand.
struct FakeSettings : AudioSettings {
  // Registering here means that declaring one in a test is enough to put it in force.
  FakeSettings() { Register(this); }
  bool music = true, sound = true;
  bool MusicAllowed() const override { return music; }
  bool SoundAllowed() const override { return sound; }
};

class AudioManagerTest : public FlowTest {
 protected:
  // Every test on this fixture starts with the manager made and one frame already run.
  void SetUp() override {
    FlowTest::SetUp();
    audio = MakeAudio();
    engine.Step();
  }
  hf::AudioSource* Music() { return audio->background.Get(); }
};

TEST_F(AudioManagerTest, TheSoundTableIsLoadedByNameAndItsFirstEntryCounts) {
  ASSERT_TRUE(audio->audioData);
  audio->PlayAudio(AudioType::Check);
  auto sources = audio->EffectSources();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.5f);
  EXPECT_EQ(sources[0]->clip, audio->audioData->data[0].audio);
  // Comparing the whole trace also shows that one request was reported once.
  EXPECT_EQ(TraceOf("sound"), std::vector<std::string>{"sound Check"});
}

TEST_F(AudioManagerTest, AnIdWithoutAnEntryPlaysNothing) {
  audio->PlayAudio(AudioType::Brick);
  EXPECT_FALSE(audio->EffectSources()[0]->IsPlaying());
  EXPECT_TRUE(TraceOf("sound").empty());
}

TEST_F(AudioManagerTest, OverlappingEffectsGetASourceEachAndFinishedOnesAreReused) {
  audio->PlayAudio(AudioType::Check);
  audio->PlayAudio(AudioType::Victory);  // the same frame
  // Check is still playing on the scene's source when Victory arrives, so Victory needs a second
  // one.
  auto two = audio->EffectSources();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_TRUE(two[0]->IsPlaying() && two[1]->IsPlaying());
  EXPECT_EQ(two[0], audio->audioSource.Get());  // the scene's source first

  audio->PlayAudio(AudioType::Fail);
  auto three = audio->EffectSources();
  ASSERT_EQ(three.size(), 3u);
  // An added source must not start by itself, since it plays only when an effect is given to it.
  EXPECT_FALSE(three[2]->playOnAwake);
  EXPECT_TRUE(three[2]->IsPlaying());

  Seconds(0.6);  // every clip (0.5 s) has ended
  audio->PlayAudio(AudioType::Victory);
  auto again = audio->EffectSources();
  // All three are idle by now, so the first is taken again and the set does not grow.
  EXPECT_EQ(again.size(), 3u);
  EXPECT_TRUE(again[0]->IsPlaying());
  EXPECT_FALSE(again[1]->IsPlaying());
  EXPECT_FALSE(Music()->IsPlaying());  // the music is never taken for an effect
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndAddsNoSource) {
  FakeSettings settings;
  settings.sound = false;
  audio->audioSource->SetClip(audio->audioData->data[0].audio);
  audio->audioSource->Play();  // busy: a played effect would need a new source
  audio->PlayAudio(AudioType::Check);
  // Still one source, although the only one is busy: the setting is consulted before another
  // source is added.
  EXPECT_EQ(audio->EffectSources().size(), 1u);
  EXPECT_TRUE(TraceOf("sound").empty());
}

// Changing a setting does nothing by itself here. GetBackground is called after each change and
// brings the music in line: it starts from backgroundTime when music is allowed, and stops and
// stores the position when it is not.
TEST_F(AudioManagerTest, MusicResumesWhereItWasStopped) {
  FakeSettings settings;
  audio->GetBackground();
  EXPECT_TRUE(audio->IsBackgroundPlaying());
  Seconds(2);
  settings.music = false;
  audio->GetBackground();
  EXPECT_FALSE(audio->IsBackgroundPlaying());
  EXPECT_NEAR(audio->backgroundTime, 2, 0.05f);
  // Silent time must not count. The music resumes at 2 s, not at 5.
  Seconds(3);
  settings.music = true;
  audio->GetBackground();
  EXPECT_TRUE(audio->IsBackgroundPlaying());
  EXPECT_NEAR(Music()->Time(), 2, 0.05f);
  audio->GetBackground();  // already playing: left alone
  EXPECT_NEAR(Music()->Time(), 2, 0.05f);
}

TEST_F(AudioManagerTest, AnAdvertisementWhileMusicIsOffLeavesItOff) {
  FakeSettings settings;
  settings.music = false;
  audio->GetBackground();
  EXPECT_FALSE(audio->IsBackgroundPlaying());
  audio->StopBackground();  // opening
  // Closing the advertisement makes the same call as a normal start, so the setting is asked again
  // and the music stays off. Nothing has played, so the stored position is still 0.
  audio->GetBackground();   // closing
  EXPECT_FALSE(audio->IsBackgroundPlaying());
  EXPECT_FLOAT_EQ(audio->backgroundTime, 0);
}

TEST_F(AudioManagerTest, StoppingForAnAdvertisementKeepsThePosition) {
  audio->GetBackground();  // no settings registered: music allowed
  Seconds(1.5);
  audio->StopBackground();
  EXPECT_FALSE(audio->IsBackgroundPlaying());
  audio->StopBackground();  // not playing: the remembered place stays
  EXPECT_NEAR(audio->backgroundTime, 1.5f, 0.05f);
  // Resumes from the place stored by the first stop, which the second stop left alone.
  audio->GetBackground();
  EXPECT_NEAR(Music()->Time(), 1.5f, 0.05f);
}

TEST_F(AudioManagerTest, ItLivesForTheRunAndASecondOneGoes) {
  hf::SceneManager::Get().LoadScene(2);
  EXPECT_EQ(AudioManager::Instance(), audio);
  hf::Node* other = engine.CreateNode("Audio2");
  other->AddComponent<AudioManager>();
  // The second manager gives way by this frame's end: its node can no longer be found, and
  // Instance still returns the first.
  engine.Step();
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(engine.FindNode("Audio2"), nullptr);
}

using AudioTableTest = FlowTest;

// Uses the plain fixture, which makes no manager, so that the content root can be changed before
// one is created and looks for its table.
TEST_F(AudioTableTest, AMissingSoundTableIsOneErrorAndPlaysNothing) {
  hf::Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/flow/nowhere");
  auto* quiet = engine.CreateNode("Audio")->AddComponent<AudioManager>();
  EXPECT_FALSE(quiet->audioData);
  // The missing table is reported when the manager is added, before any sound is asked for. The
  // later PlayAudio then creates no source.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("AudioData"), std::string::npos);
  quiet->PlayAudio(AudioType::Check);
  EXPECT_TRUE(quiet->EffectSources().empty());
}

}  // namespace
}  // namespace hftest
