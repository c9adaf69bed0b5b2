#pragma once
// What the services tests share: a fresh store and language per test, captured
// trace and log lines, quick advertising answers, and stepping the engine (whose
// clock the network runs on) until something the network sends has reached the game.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/Config.h"
#include "support/TraceLines.h"

namespace hftest {

/// The network answering within a few milliseconds of its clock (the next frame).
inline hf::AdNetworkSettings QuickAds(hf::AdMode mode = hf::AdMode::Fill) {
  hf::AdNetworkSettings s;
  s.mode = mode;
  s.seed = 11;
  s.initSeconds = 0.001;
  s.loadSecondsMin = 0.001;
  s.loadSecondsMax = 0.005;
  s.showSeconds = 0.05;
  return s;
}

/// Collects trace and log lines for one test and puts the process-wide state
/// (store, device language, language in force) back to a fresh install.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hf::Prefs::Install(nullptr);
    hf::Device::SetLanguageOverride("English");
    Config::language = LanguageItem::English;
    hf::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      std::lock_guard lock(logMutex);
      (isError ? errors : info).emplace_back(line);
    });
  }
  void TearDown() override {
    hf::Trace::SetSink(nullptr);
    hf::Log::SetSink(nullptr);
    hf::Device::SetLanguageOverride("");
    hf::Prefs::Install(nullptr);
  }

  /// Trace lines of one kind with the time stamp cut off ("ad rewarded loaded").
  std::vector<std::string> TraceOf(const std::string& kind) const { return hftest::TraceOf(trace, kind); }
  std::vector<std::string> Errors() {
    std::lock_guard lock(logMutex);
    return errors;
  }
  std::vector<std::string> Info() {
    std::lock_guard lock(logMutex);
    return info;
  }

  /// Steps frames until `done` holds; false once `seconds` of the engine's clock have
  /// passed. The engine's network runs on that clock too, so nothing waits in real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 60) {
    const double end = engine.GetTime().unscaledTime + seconds;
    while (!done()) {
      if (engine.GetTime().unscaledTime >= end) return false;
      engine.Step();
    }
    return true;
  }

  hf::Engine engine;
  std::vector<std::string> trace;
  std::mutex logMutex;
  std::vector<std::string> errors;
  std::vector<std::string> info;
};

}  // namespace hftest
