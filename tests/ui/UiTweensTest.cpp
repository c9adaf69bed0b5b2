/*
 * Runs tweens on live UI components by stepping the engine, then checks values midway and at the
 * end, and who owns a tween. Each test gets a fresh engine, canvas and image from the fixture.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "ui/UiTestScene.h"

using namespace hf;

namespace {

// Members are initialised from top to bottom and each uses the one before it, so their order must
// stay as it is.
class UiTweensTest : public ::testing::Test {
 protected:
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  Image* bar = hftest::AddImage(canvas->GetNode(), "Bar", {0, 0}, {400, 40});
};

TEST_F(UiTweensTest, FillAmountAndAnchoredPositionReachTheirTargets) {
  bar->SetType(ImageType::Filled);
  bar->SetFillAmount(0);
  RectTransform* rt = bar->GetRectTransform();
  bool done = false;
  UiTweens::FillAmount(bar, 0.5f, 0.5f).SetEase(Ease::Linear);
  UiTweens::AnchorPosY(rt, -800, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
  engine.RunFrames(16);  // about halfway
  EXPECT_NEAR(bar->FillAmount(), 0.25f, 0.02f);
  EXPECT_EQ(rt->AnchoredPosition().x, 0) << "only y moves";
  // OutBack runs past its target and comes back, so y is checked only once the tween has finished.
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, -800);
  EXPECT_TRUE(done);
  EXPECT_NEAR(rt->ScreenCenter().y, 960 - 800, 1e-3f) << "the element moved on screen";
}

TEST_F(UiTweensTest, AnOvershootingEaseNeverFillsPastFull) {
  bar->SetFillAmount(0.9f);
  float most = 0;
  // The highest value is recorded on every update because the overshoot happens midway; a final
  // check alone would miss it.
  UiTweens::FillAmount(bar, 1, 0.5f).SetEase(Ease::OutBack).OnUpdate([&] { most = std::max(most, bar->FillAmount()); });
  engine.RunFrames(40);
  EXPECT_EQ(most, 1);
}

TEST_F(UiTweensTest, TweensBelongToTheComponentTheyChange) {
  auto* group = canvas->GetNode()->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  UiTweens::Fade(group, 1, 1);
  UiTweens::Fade(bar, 0, 1);
  engine.RunFrames(10);
  // Kill returns the number of tweens it stopped: one, as the image's fade belongs to another
  // component.
  EXPECT_EQ(Tweens::Kill(group), 1);
  float stoppedAt = group->GetAlpha();
  engine.RunFrames(10);
  EXPECT_EQ(group->GetAlpha(), stoppedAt);
  EXPECT_LT(bar->GetAlpha(), 1) << "the image's fade runs on";

  engine.Destroy(bar);
  engine.RunFrames(2);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0) << "gone with its image";
}

TEST_F(UiTweensTest, ASliderTweenRunsItsHandlers) {
  Node* n = hftest::AddImage(canvas->GetNode(), "Done", {0, 200}, {400, 40})->GetNode();
  auto* slider = n->AddComponent<Slider>();
  int changes = 0;
  slider->onValueChanged.Add([&](float) { ++changes; });
  UiTweens::Value(slider, 1, 2);
  engine.RunSeconds(2.1);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  // More than 60 calls in two seconds shows that the handler runs as the value moves, not just at
  // the end.
  EXPECT_GT(changes, 60);
}

}  // namespace
