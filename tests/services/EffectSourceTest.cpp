// A task's own sound follows the effects switch: it never starts while effects
// are off, and one already running stops when they are switched off.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/services/AudioManager.h"
#include "game/services/EffectSource.h"
#include "tests/services/AudioSupport.h"

namespace {

// Settings whose music permission is fixed, so the sound flag alone decides what a test sees.
class Switch : public AudioSettings {
 public:
  bool sound = true;
  bool MusicAllowed() const override { return true; }
  bool SoundAllowed() const override { return sound; }
};

class EffectSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSettings::Register(&settings);
    hf::Node* n = engine.CreateNode("Fire");
    // Inactive while it is put together, so the clip and playOnAwake = false are in place before
    // the source wakes.
    n->SetActive(false);
    source = n->AddComponent<hf::AudioSource>();
    source->SetClip(hftest::Tone(10));
    // A looping clip does not run out, so a stop can only come from the switch.
    source->loop = true;
    source->playOnAwake = false;
    effect = n->AddComponent<EffectSource>();
    n->SetActive(true);
    engine.RunFrames(1);
  }
  // The settings object is a member of the fixture, so it is unregistered before it is destroyed.
  void TearDown() override { AudioSettings::Unregister(&settings); }

  hf::Engine engine;
  Switch settings;
  hf::AudioSource* source = nullptr;
  EffectSource* effect = nullptr;
};

TEST_F(EffectSourceTest, PlaysWhileEffectsAreOnAndStopsWhenSwitchedOff) {
  effect->Play();
  EXPECT_TRUE(source->IsPlaying());
  settings.sound = false;
  engine.RunFrames(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(EffectSourceTest, DoesNotStartWhileEffectsAreOff) {
  settings.sound = false;
  effect->Play();
  // The extra frame would show a refused Play() that was merely postponed; sound starts only with
  // the new call below.
  engine.RunFrames(1);
  EXPECT_FALSE(source->IsPlaying());
  settings.sound = true;
  effect->Play();
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
