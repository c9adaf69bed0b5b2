#pragma once
// A headless engine with a node to tween, frame stepping in seconds, and a
// capture of error lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace hftest {

/// Something with an opacity, as a canvas group would be.
class Fader : public hf::Component, public hf::AlphaTarget {
 public:
  float alpha = 1;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
 protected:
  hf::Engine engine;
  hf::Node* node = engine.CreateNode("Node");
  std::vector<std::string> errors;

  void SetUp() override {
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
  }
  void TearDown() override { hf::Log::SetSink(nullptr); }

  /// Runs whole 1/60 s frames covering `s` seconds.
  void Run(double s) { engine.RunFrames(static_cast<int>(std::lround(s * 60))); }
};

inline ::testing::AssertionResult Near(hf::Vector3 a, hf::Vector3 b, float eps = 1e-4f) {
  if (hf::Vector3::Distance(a, b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(hf::Quaternion a, hf::Quaternion b, float degrees = 0.01f) {
  float angle = hf::Quaternion::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace hftest
