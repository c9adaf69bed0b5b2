#pragma once
// Small component types and a fixture shared by the scene tests. The fixture
// points the content folder at tests/fixtures/scene/content and keeps every
// logged error line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Validation.h"
#include "support/Recorder.h"

namespace scenetest {

enum class Mood { Calm = 0, Cross = 3 };
HF_ENUM(Mood, {"Calm", Mood::Calm}, {"Cross", Mood::Cross})

struct Tint {
  hf::Color color;
  float weight = 1;
  HF_RECORD(Tint, color, weight)
};

/// A text file under content/blobs/, to stand for any asset kind.
struct Blob : hf::Asset {
  std::string text;
};

class Marker : public hf::Component {
  HF_COMPONENT(Marker, hf::Component)
  HF_FIELDS(Marker, id)
 public:
  int id = 0;
};

/// One field of every kind a scene can set.
class Probe : public hf::Component {
  HF_COMPONENT(Probe, hf::Component)
  HF_FIELDS(Probe, count, speed, flag, label, offset, size, color, mood, numbers, tints, blob, target, other, targets)
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  hf::Vector3 offset;
  hf::Vector2 size;
  hf::Color color;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Tint> tints;
  std::shared_ptr<Blob> blob;
  hf::Ptr<hf::Node> target;
  hf::Ptr<Marker> other;
  std::vector<hf::Ptr<hf::Node>> targets;
};

/// Component that is not the first base: its fields sit at an offset from the Component part.
class Fader : public hf::AlphaTarget, public hf::Component {
  HF_COMPONENT(Fader, hf::Component)
  HF_FIELDS(Fader, alpha)
 public:
  float alpha = 1;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

/// A recorder that also notes every end of frame it sees.
class FrameRecorder : public hftest::Recorder {
  HF_COMPONENT(FrameRecorder, hftest::Recorder)
 protected:
  void Start() override {
    Recorder::Start();
    StartRoutine(EachEndOfFrame());
  }
  hf::Routine EachEndOfFrame() {
    for (;;) {
      co_await hf::WaitEndOfFrame{};
      hftest::Calls().Add(label, "EndOfFrame");
    }
  }
};

/// Keeps its node across scene changes.
class Keeper : public hf::Component {
  HF_COMPONENT(Keeper, hf::Component)
 protected:
  void Awake() override { hf::DontDestroyOnLoad(GetNode()); }
};

/// Needs a child with the name in `wants`.
class Needy : public hf::Component {
  HF_COMPONENT(Needy, hf::Component)
  HF_FIELDS(Needy, wants)
 public:
  std::string wants = "Handle";
  void Validate(hf::ValidationReport& report) const override {
    if (!GetNode()->Find(wants)) report.Fault(GetNode(), "needs a child \"" + wants + "\"");
  }
};

inline std::string FixtureRoot(const std::string& folder) {
  return std::string(HOMEFIX_TEST_FIXTURES) + "/scene/" + folder;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hf::Assets::SetContentRoot(FixtureRoot("content"));
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) logged.emplace_back(line);
    });
    hftest::Calls().Clear();
  }
  void TearDown() override {
    hf::Log::SetSink(nullptr);
    hf::Trace::SetSink(nullptr);
  }
  std::vector<std::string> logged;
};

}  // namespace scenetest
