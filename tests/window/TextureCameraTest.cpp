// What the window's renderer draws when a camera draws into a texture shown on the interface,
// and when no camera draws the screen at all: a photograph keeps its moment, a texture on an
// element scaled to nothing is not in sight, and a screen of interface alone follows every
// change of it while one that stays as it was is not drawn again. Needs an OpenGL context.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/GlRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "support/Cases.h"
#include "ui/UiTestScene.h"
#include "window/GlContext.h"

using namespace hf;

namespace {

constexpr int kSize = hftest::GlContext::kSize;
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// An unlit cube filling the view of a camera that draws into a texture, which a raw image
// over the whole screen shows; no camera draws the screen itself.
struct Stage {
  Engine engine;
  Camera* photographer = nullptr;
  std::shared_ptr<Material> paint;
  RawImage* picture = nullptr;
  Canvas* canvas = nullptr;
  app::GlRenderer renderer{kSize, kSize, Settings()};

  explicit Stage(bool still) {
    engine.SetScreenSize(kSize, kSize);
    Node* eye = engine.CreateNode("Photographer");
    eye->SetPosition({0, 0, -5});
    photographer = eye->AddComponent<Camera>();
    photographer->targetTexture = std::make_shared<RenderTexture>(32, 32);
    photographer->still = still;
    Node* cube = engine.CreateNode("Cube");
    cube->SetLocalScale({6, 6, 6});
    auto* r = cube->AddComponent<MeshRenderer>();
    r->SetMesh(Primitives::Cube());
    paint = Material::Create(kRed, MaterialLook::Unlit);
    r->SetMaterial(paint);
    canvas = hftest::MakeCanvas(engine, "Canvas");
    picture = hftest::AddRect(canvas->GetNode(), "Picture", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                  ->GetNode()
                  ->AddComponent<RawImage>();
    picture->SetTexture(photographer->targetTexture);
  }
  static app::RenderSettings Settings() {
    app::RenderSettings s;
    s.samples = 0;
    s.shadowMapSize = 0;
    return s;
  }
  /// A frame of the game and one of the window.
  void Frame() {
    engine.Step();
    renderer.Render();
    renderer.PresentTo(kSize, kSize);
  }
  /// The screen's middle pixel, RGB.
  std::array<int, 3> Middle() {
    std::vector<uint8_t> rgba;
    renderer.ReadScreen(rgba);
    const size_t at = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
  }
};

constexpr std::array<int, 3> kRedPixel{255, 0, 0}, kGreenPixel{0, 255, 0};

struct PhotoCase : hftest::Case {
  bool still;
  std::array<int, 3> afterTheChange;
};

class TextureCameraTest : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(TextureCameraTest, WhatItSeesTurnsGreenHalfASecondAfterItsFirstPicture) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  Stage stage(GetParam().still);
  ASSERT_TRUE(stage.renderer.Ok()) << stage.renderer.Error();
  stage.Frame();
  EXPECT_EQ(stage.Middle(), kRedPixel);
  stage.paint->color = kGreen;
  for (int i = 0; i < 30; ++i) stage.Frame();
  EXPECT_EQ(stage.Middle(), GetParam().afterTheChange);
}

INSTANTIATE_TEST_SUITE_P(Cameras, TextureCameraTest,
                         ::testing::Values(PhotoCase{"a_photograph_keeps_its_moment", true, kRedPixel},
                                           PhotoCase{"a_live_picture_follows", false, kGreenPixel}),
                         hftest::CaseName());

TEST(TextureCamera, APhotographOnAnElementScaledToNothingWaitsUntilTheElementGrows) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  Stage stage(true);
  ASSERT_TRUE(stage.renderer.Ok()) << stage.renderer.Error();
  stage.picture->GetNode()->SetLocalScale({0, 0, 0});
  for (int i = 0; i < 3; ++i) stage.Frame();
  stage.paint->color = kGreen;
  stage.picture->GetNode()->SetLocalScale({1, 1, 1});
  stage.Frame();
  EXPECT_EQ(stage.Middle(), kGreenPixel) << "taken when it first came into sight, not while it had no size";
}

struct ScreenChange : hftest::Case {
  std::function<void(Stage&)> change;
  std::array<int, 3> after;
};

class ScreenOfInterfaceTest : public ::testing::TestWithParam<ScreenChange> {};

// Photographed once, the picture stays; then only the interface changes.
TEST_P(ScreenOfInterfaceTest, FollowsEveryChangeOfTheInterface) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  Stage stage(true);
  ASSERT_TRUE(stage.renderer.Ok()) << stage.renderer.Error();
  for (int i = 0; i < 5; ++i) stage.Frame();
  ASSERT_EQ(stage.Middle(), kRedPixel);
  GetParam().change(stage);
  stage.Frame();
  EXPECT_EQ(stage.Middle(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScreenOfInterfaceTest,
    ::testing::Values(
        ScreenChange{"tinted", [](Stage& s) { s.picture->color = {0, 0, 0, 1}; }, {0, 0, 0}},
        ScreenChange{"moved_off_the_middle",
                     [](Stage& s) { hf::RectTransform::Of(s.picture->GetNode())->SetAnchoredPosition({2000, 0}); },
                     {0, 0, 0}},
        ScreenChange{"hidden", [](Stage& s) { s.picture->GetNode()->SetActive(false); }, {0, 0, 0}},
        ScreenChange{"showing_another_texture",
                     [](Stage& s) {
                       auto plain = std::make_shared<Texture>();
                       plain->Resize(1, 1, Color::White());
                       s.picture->SetTexture(plain);
                     },
                     {255, 255, 255}}),
    hftest::CaseName());

TEST(TextureCamera, AScreenThatStaysAsItWasIsNotDrawnAgain) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  Stage stage(true);
  ASSERT_TRUE(stage.renderer.Ok()) << stage.renderer.Error();
  for (int i = 0; i < 5; ++i) stage.Frame();
  stage.renderer.Timer().Enable(true, false);
  stage.Frame();
  auto ms = stage.renderer.Timer().MeanMilliseconds();
  for (app::Pass pass : {app::Pass::Shadow, app::Pass::Opaque, app::Pass::Transparent, app::Pass::Interface,
                         app::Pass::Resolve})
    EXPECT_EQ(ms[static_cast<size_t>(pass)], 0) << app::PassName(pass);
  EXPECT_EQ(stage.Middle(), kRedPixel) << "what the screen held";
}

}  // namespace
