#pragma once
// What the flow tests share: the fixture content (a two-task level, a scene
// list, a sound table), a run's sound player made as the loading scene makes
// it, a test-only task that wins or loses on request, an advertising service
// the test answers by hand, taps through the real pointer path, and the trace.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/flow/AdService.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelStatus.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/LocalData.h"
#include "game/services/AudioManager.h"
#include "support/TraceLines.h"

namespace hftest {

/// A task that is won or lost when the test says so, the way every mini-game ends.
class TestTask : public LevelStatus {
  HF_COMPONENT(TestTask, LevelStatus)

 public:
  using LevelStatus::FieldOfViewForScreen;
  using LevelStatus::Live;
  using LevelStatus::Lose;
  using LevelStatus::Own;
  using LevelStatus::SaveData;
  using LevelStatus::Win;
  using LevelStatus::StopTask;
  using LevelStatus::winModel;
  /// Prompt shown and tap collider on.
  bool IsTappable() const {
    auto* box = GetComponent<hf::BoxCollider>();
    return canvas && canvas->ActiveSelf() && box && box->Enabled();
  }
  hf::Node* Prompt() const { return canvas.Get(); }

  int skipHooks = 0;
  int gameDones = 0;
  std::string doneLook;

 protected:
  void GamePlay() override {
    LevelStatus::GamePlay();
    MenuManager::Instance()->GamePlay();
  }
  void SkipGame() override { ++skipHooks; }
  void GameDone() override {
    ++gameDones;
    LevelStatus::GameDone();
  }
  void DoneDefaultLevel() override {
    doneLook = "Default";
    LevelStatus::DoneDefaultLevel();
  }
  void DoneChooseLevel() override {
    doneLook = "Choose";
    LevelStatus::DoneChooseLevel();
  }
};

/// An advertising manager that holds every request until the test answers it.
class FakeAds : public AdService {
 public:
  FakeAds() { Register(this); }
  bool ready = false;
  std::vector<InterstitialAdType> interstitials;
  int rewardedRequests = 0;
  std::function<void()> onReward, onNoReward;

  bool IsInterstitialReady() const override { return ready; }
  void ShowInterstitial(InterstitialAdType type) override { interstitials.push_back(type); }
  void ShowRewarded(std::function<void()> reward, std::function<void()> noReward) override {
    ++rewardedRequests;
    onReward = std::move(reward);
    onNoReward = std::move(noReward);
  }
  void Earn() { std::exchange(onReward, nullptr)(); }
  void CloseEarly() { std::exchange(onNoReward, nullptr)(); }
};

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hf::Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/flow/content");
    hf::Assets::ClearCache();
    hf::Prefs::Install(hf::PrefStore::InMemory());
    LocalData::gameCount = 0;
    LocalData::curLevelIndex = 0;
    LocalData::levelRounds = 0;
    LocalData::levelList.clear();
    hf::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    hf::Trace::SetSink(nullptr);
    hf::Log::SetSink(nullptr);
    hf::Prefs::Install(nullptr);
    hf::Assets::SetContentRoot("");
    hf::Assets::ClearCache();
  }

  /// The run's sound player with one effect source and a music source, kept across scenes.
  AudioManager* MakeAudio() {
    hf::Node* n = engine.CreateNode("Audio");
    n->SetActive(false);
    auto* first = n->AddComponent<hf::AudioSource>();
    first->playOnAwake = false;
    hf::Node* musicNode = n->CreateChild("Music");
    auto* music = musicNode->AddComponent<hf::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->clip = hf::AudioClip::FromSamples(std::vector<float>(8000 * 10, 0.1f), 1, 8000);  // 10 s
    auto* audio = n->AddComponent<AudioManager>();
    audio->audioSource = first;
    audio->background = music;
    n->SetActive(true);
    return audio;
  }

  /// Boots into the two-task level: the sound player first, then scene 1.
  void LoadLevel() {
    audio = MakeAudio();
    hf::SceneManager::Get().LoadScene(1);
    game = GameManager::Instance();
    menu = MenuManager::Instance();
    ASSERT_TRUE(game && menu);
    fridge = Task("Fridge");
    stove = Task("Stove");
    ASSERT_TRUE(fridge && stove);
    engine.Step();  // the tasks' first frame
  }

  /// Waits for the next scene activation (the menu's loads run in the background).
  void WaitForScene(const std::string& name) {
    size_t before = TraceOf("scene").size();
    for (int i = 0; i < 120 && TraceOf("scene").size() == before; ++i) engine.Step();
    ASSERT_EQ(TraceOf("scene").size(), before + 1);
    ASSERT_EQ(engine.ActiveScene().Name(), name);
    game = GameManager::Instance();
    menu = MenuManager::Instance();
    fridge = Task("Fridge");
    stove = Task("Stove");
    engine.Step();
  }

  TestTask* Task(const std::string& name) {
    hf::Node* n = engine.ActiveScene().Find("/Level/Tasks/" + name);
    return n ? n->GetComponent<TestTask>() : nullptr;
  }
  hf::Node* Menu(const std::string& path) { return menu->GetNode()->Find(path); }
  hf::Node* Level(const std::string& path) { return game->GetNode()->Find(path); }

  hf::Vector2 ScreenPointOf(hf::Node* n) {
    hf::Vector3 p = hf::Camera::Main()->WorldToScreenPoint(n->Position());
    return {p.x, p.y};
  }
  /// Press and release on a node's screen point, a frame each.
  void Tap(hf::Vector2 at) {
    engine.GetInput().QueueDown(at);
    engine.GetInput().QueueUp(at);
    engine.Step();
    engine.Step();
  }
  void Tap(hf::Node* n) { Tap(ScreenPointOf(n)); }
  void Seconds(double s) { engine.RunSeconds(s); }

  /// Trace lines of one kind with the time cut off ("task Fridge start").
  std::vector<std::string> TraceOf(const std::string& kind) const { return hftest::TraceOf(trace, kind); }
  void ClearTrace() { trace.clear(); }

  hf::Engine engine{nullptr, 7};
  AudioManager* audio = nullptr;
  GameManager* game = nullptr;
  MenuManager* menu = nullptr;
  TestTask* fridge = nullptr;
  TestTask* stove = nullptr;
  std::vector<std::string> trace;
  std::vector<std::string> errors;
};

}  // namespace hftest
