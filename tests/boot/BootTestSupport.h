#pragma once
// A fixture for the boot tests: a fresh engine on the simulated 1/60 s clock,
// an in-memory preference store, the content folder pointed at
// tests/fixtures/boot/content, and every trace and log line kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/LocalData.h"

namespace boottest {

inline std::string FixtureContent() { return std::string(HOMEFIX_TEST_FIXTURES) + "/boot/content"; }
/// The game's own content folder (the tests run with $HOMEFIX_CONTENT pointing at it).
inline std::string GameContent() {
  const char* env = std::getenv("HOMEFIX_CONTENT");
  return env && *env ? env : HOMEFIX_CONTENT_DIR;
}

/// A trace line as the runner would print it, split into time and the rest.
struct TraceLine {
  double time;
  std::string text;
};

class BootTest : public ::testing::Test {
 protected:
  explicit BootTest(std::string content = FixtureContent()) : content_(std::move(content)) {}

  void SetUp() override {
    hf::Assets::SetContentRoot(content_);
    hf::Prefs::Install(hf::PrefStore::InMemory());
    LocalData::levelList.clear();
    LocalData::curLevelIndex = 0;
    LocalData::levelRounds = 0;
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
    hf::Trace::SetSink([this](const std::string& line) {
      size_t space = line.find(' ');
      trace.push_back({std::stod(line.substr(0, space)), line.substr(space + 1)});
    });
    engine = std::make_unique<hf::Engine>(nullptr, 7);
  }
  void TearDown() override {
    engine.reset();
    hf::Trace::SetSink(nullptr);
    hf::Log::SetSink(nullptr);
    hf::Assets::SetContentRoot(GameContent());
  }

  double Now() const { return engine->GetTime().unscaledTime; }
  std::string ActiveScene() const { return engine->ActiveScene().Name(); }

  /// Steps frames until `done` holds after a frame or `seconds` have passed; false on time-out.
  bool StepUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
    double end = Now() + seconds;
    while (Now() < end) {
      engine->Step();
      if (each) each();
      if (done()) return true;
    }
    return false;
  }

  /// Times of the trace lines that start with `prefix`.
  std::vector<double> TraceTimes(const std::string& prefix) const {
    std::vector<double> out;
    for (auto& l : trace)
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.time);
    return out;
  }

  std::unique_ptr<hf::Engine> engine;
  std::vector<std::string> errors;
  std::vector<TraceLine> trace;

 private:
  std::string content_;
};

}  // namespace boottest
