/*
 * Gives each animation test a fresh engine whose assets come from the fixture folder and whose
 * error lines are collected for checking. SetUp redirects the content root and the log sink, which
 * are shared by the whole program, and TearDown puts them back so that other tests are unaffected.
 */
#pragma once
// Shared set-up of the animation tests: fixtures under tests/fixtures/anim as the
// content folder, error lines captured, and a component with an opacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace animtest {

class FakeAlpha : public hf::Component, public hf::AlphaTarget {
 public:
  // Starts opaque, so a test that expects a fade up to 1 must first set it to 0.
  float alpha = 1;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hf::Assets::SetContentRoot(std::string(HOMEFIX_TEST_FIXTURES) + "/anim");
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      // Copied into a string, because the view need not outlive this call. Ordinary lines are
      // dropped.
      if (isError) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    hf::Log::SetSink(nullptr);
    hf::Assets::SetContentRoot("");
  }

  // Returns null after recording a failure if the text is refused.
  std::shared_ptr<hf::AnimatorController> Controller(const std::string& json) {
    std::string err;
    auto c = hf::AnimatorController::FromJson(hf::Json::parse(json), "test.json", err);
    EXPECT_TRUE(c) << err;
    return c;
  }

  bool AnyErrorContains(const std::string& s) const {
    for (auto& e : errors)
      if (e.find(s) != std::string::npos) return true;
    return false;
  }

  hf::Engine engine;
  std::vector<std::string> errors;
};

}  // namespace animtest
