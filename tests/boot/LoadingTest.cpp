// The loading scene's bar: at least 2.5 s of steps, the level let in 0.25 s
// after the bar is full and the load is held, never more than 100%.

#include <cstdlib>

#include "BootTestSupport.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LoadingManager.h"

namespace {

using boottest::BootTest;

/// One frame's look of the bar.
struct BarFrame {
  double time;
  std::string text;
  float fill;
  // 0 while there is no load operation, and again once the manager is gone with its scene.
  float loadProgress;
};

class LoadingTest : public BootTest {
 protected:
  /// Boots the fixture's loading scene towards scene `level` and steps until it is replaced.
  void Boot(int level, double seconds = 8) {
    // The loading scene picks its level from this preference, so it must be stored before scene 0
    // loads. Boot(2) stores {"target":[2]}.
    hf::Prefs::SetString("LevelList", "{\"target\":[" + std::to_string(level) + "]}");
    hf::SceneManager::Get().LoadScene(0);
    auto* manager = engine->FindComponent<LoadingManager>();
    ASSERT_NE(manager, nullptr);
    // The sampling callback also runs on the frame that replaces the boot scene, when these
    // objects may already be destroyed. They are therefore held through hf::Ptr and tested each
    // frame.
    hf::Ptr<LoadingManager> live(manager);
    hf::Ptr<hf::Text> text(manager->progressText.Get());
    hf::Ptr<hf::Image> image(manager->progressImage.Get());
    ASSERT_TRUE(text && image);
    bool left = StepUntil([this] { return ActiveScene() != "Boot"; }, seconds, [&] {
      if (!text || !image) return;
      float progress = live && live->Operation() ? live->Operation()->Progress() : 0;
      frames.push_back({Now(), text->GetText(), image->FillAmount(), progress});
    });
    ASSERT_TRUE(left) << "the level was never let in";
    // The first "scene " line is the boot scene's own load, so index 1 is the level coming in.
    activatedAt = TraceTimes("scene ").at(1);
  }

  /// The labels the bar showed, each once, in order.
  std::vector<std::string> Labels() const {
    // Only neighbouring repeats are merged. A label that came back later would be listed again and
    // fail the comparison.
    std::vector<std::string> out;
    for (auto& f : frames)
      if (out.empty() || out.back() != f.text) out.push_back(f.text);
    return out;
  }
  /// When the bar first showed "100%".
  double FullAt() const {
    for (auto& f : frames)
      if (f.text == "100%") return f.time;
    return -1;
  }

  std::vector<BarFrame> frames;
  double activatedAt = 0;
};

TEST_F(LoadingTest, QuickLoadStillFillsTheBarAndWaitsAQuarterSecondAtFull) {
  Boot(1);
  EXPECT_EQ(ActiveScene(), "Quick");
  std::vector<std::string> expected;
  // Fifty labels from 2% to 100%. There is no 0%, so the first sampled frame must already show the
  // first step.
  for (int p = 2; p <= 100; p += 2) expected.push_back(std::to_string(p) + "%");
  EXPECT_EQ(Labels(), expected);
  float lastFill = 0;
  for (auto& f : frames) {
    EXPECT_GE(f.fill, lastFill) << "the bar went back at " << f.time;
    lastFill = f.fill;
  }
  EXPECT_FLOAT_EQ(lastFill, 1);
  // Fifty steps of 0.05 s, the last check, then the quarter second at full.
  EXPECT_NEAR(FullAt(), 49 * 0.05 + 1.0 / 60, 0.02);
  EXPECT_GE(activatedAt, 2.5 + 0.25);
  EXPECT_LT(activatedAt, 2.5 + 0.25 + 0.1);
}

TEST_F(LoadingTest, SlowLoadHoldsAtFullUntilTheSceneIsHeldThenWaitsAQuarterSecond) {
  // Set before Boot so that it applies to the level's load. At 60 frames a second, 250 frames take
  // about 4.2 s, well past the moment the bar fills.
  hf::SceneManager::Get().SetNodesPerFrame(1);  // about 250 frames to build
  Boot(2);
  EXPECT_EQ(ActiveScene(), "Slow");
  double heldAt = -1;
  for (auto& f : frames) {
    int shown = std::atoi(f.text.c_str());
    EXPECT_LE(shown, 100) << f.text;
    EXPECT_LE(f.fill, 1.0f);
    if (f.time >= FullAt()) {
      EXPECT_EQ(f.text, "100%") << "the bar left 100% at " << f.time;
    }
    // Keeps the first frame with progress at 0.9 or more, which is the point where the load counts
    // as held.
    if (heldAt < 0 && f.loadProgress >= 0.9f) heldAt = f.time;
  }
  ASSERT_GT(heldAt, FullAt() + 1) << "the fixture scene should take well over the bar's 2.5 s";
  EXPECT_GE(activatedAt, heldAt + 0.25);
  // One bar step of 0.05 s may pass before the held load is noticed, then comes the 0.25 s wait,
  // and the last 0.05 s allows for frame rounding.
  EXPECT_LT(activatedAt, heldAt + 0.05 + 0.25 + 0.05);
}

TEST_F(LoadingTest, FirstFrameKeepsTheScreenAwakeAndTheGameRunningInTheBackground) {
  // Both settings start at the opposite of what is expected, so the checks after the step prove a
  // change.
  hf::Device::SetSleepTimeout(hf::Device::SystemSetting);
  hf::Device::SetRunInBackground(false);
  hf::SceneManager::Get().LoadScene(0);
  EXPECT_FALSE(hf::Device::KeepsScreenAwake()) << "nothing happens before the first frame";
  engine->Step();
  EXPECT_TRUE(hf::Device::KeepsScreenAwake());
  EXPECT_TRUE(hf::Device::RunInBackground());
}

TEST_F(LoadingTest, ALevelMissingFromTheSceneListStopsTheBarAndSaysWhy) {
  hf::Prefs::SetString("LevelList", "{\"target\":[9]}");
  hf::SceneManager::Get().LoadScene(0);
  auto* manager = engine->FindComponent<LoadingManager>();
  ASSERT_NE(manager, nullptr);
  // Runs a full second, enough for about twenty bar steps, so a repeated error would show up in
  // the count below.
  StepUntil([] { return false; }, 1);
  EXPECT_EQ(ActiveScene(), "Boot");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scene 9 is not in the scene list"), std::string::npos) << errors[0];
  EXPECT_FALSE(manager->IsRoutineRunning("LoadLevel")) << "the bar should stop stepping";
}

TEST(LoadingLabel, IsAPlainNumberFollowedByPercent) {
  struct Case {
    float percent;
    // Whole values carry no decimals and 12.5 keeps its fraction, which plain std::to_string on a
    // float would not give.
    const char* label;
  } cases[] = {{2, "2%"}, {50, "50%"}, {100, "100%"}, {0, "0%"}, {12.5f, "12.5%"}};
  for (auto& c : cases) EXPECT_EQ(LoadingManager::FormatPercent(c.percent), c.label);
}

}  // namespace
