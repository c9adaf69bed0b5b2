// The window's renderer drawing a scene built here into its off-screen screen, read back.
// It needs an OpenGL 3.3 context from a hidden window (CTest runs this under xvfb-run);
// without one each case says so and skips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/GlRenderer.h"
#include "window/GlContext.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace hf;

namespace {

constexpr int kSize = hftest::GlContext::kSize;

// A flat white square turned 20 degrees on black: every edge a stair of full contrast.
Node* TurnedSquare(Engine& engine) {
  engine.SetScreenSize(kSize, kSize);
  Node* eye = engine.CreateNode("Eye");
  eye->SetPosition({0, 0, -5});
  auto* camera = eye->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 1};
  Node* square = engine.CreateNode("Square");
  square->SetEulerAngles({0, 0, 20});
  square->SetLocalScale({3, 3, 3});
  auto* r = square->AddComponent<MeshRenderer>();
  r->SetMesh(Primitives::Cube());
  r->SetMaterial(Material::Create(Color::White(), MaterialLook::Unlit));
  return square;
}

// Neither multisampling nor shadows.
app::RenderSettings Plain(bool smoothEdges) {
  app::RenderSettings settings;
  settings.samples = 0;
  settings.shadowMapSize = 0;
  settings.smoothEdges = smoothEdges;
  return settings;
}

std::vector<uint8_t> DrawTurnedSquare(bool smoothEdges, std::string& error) {
  Engine engine;
  TurnedSquare(engine);
  app::GlRenderer renderer(kSize, kSize, Plain(smoothEdges));
  std::vector<uint8_t> rgba;
  if (!renderer.Ok()) {
    error = renderer.Error();
    return rgba;
  }
  renderer.Render();
  renderer.ReadScreen(rgba);
  return rgba;
}

struct Counts {
  int between = 0;  // neither the square's white nor the background's black
  int white = 0;
  int edge = 0;     // white pixels beside a black one: the length of the stairs
};

Counts Count(const std::vector<uint8_t>& rgba) {
  Counts c;
  auto at = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4]; };
  for (int y = 1; y + 1 < kSize; ++y)
    for (int x = 1; x + 1 < kSize; ++x) {
      uint8_t v = at(x, y);
      if (v > 12 && v < 243) ++c.between;
      if (v == 255) {
        ++c.white;
        if (at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 || at(x, y + 1) == 0) ++c.edge;
      }
    }
  return c;
}

TEST(SmoothEdges, WithoutMultisamplingEdgesBlendAndFlatAreasStayExact) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  std::string error;
  std::vector<uint8_t> hard = DrawTurnedSquare(false, error);
  ASSERT_TRUE(error.empty()) << error;
  std::vector<uint8_t> smooth = DrawTurnedSquare(true, error);
  ASSERT_TRUE(error.empty()) << error;
  Counts h = Count(hard), s = Count(smooth);
  ASSERT_GT(h.edge, 200) << "the square's outline is in view";
  EXPECT_LT(h.between, h.edge / 20) << "unsmoothed, a flat white square on black has hard stairs";
  // Most of the stairs blend into the background, on one side of the edge or the other.
  EXPECT_GT(s.between, h.edge / 2) << "smoothed: " << s.between << " blended pixels along " << h.edge;
  // Only pixels at the edge change: the inside stays white (no blur over the picture).
  EXPECT_GT(s.white, h.white - 2 * h.edge);
}

// Frames drawn straight into a window the screen fills pixel for pixel: a screenshot is the
// frame last drawn, before it is shown and after (when the window's pixels are no longer ours).
TEST(SmoothEdges, StraightIntoTheWindowAScreenshotIsTheLastFrame) {
  hftest::GlContext& context = hftest::GlContext::Get();
  if (!context.problem.empty()) GTEST_SKIP() << context.problem;
  Engine engine;
  Node* square = TurnedSquare(engine);
  const app::RenderSettings settings = Plain(true);
  app::GlRenderer window(kSize, kSize, settings);
  ASSERT_TRUE(window.Ok()) << window.Error();
  std::vector<uint8_t> first, before, after, expected;
  window.Render();  // the window's size is not known yet: drawn off-screen and copied
  window.PresentTo(kSize, kSize);
  window.ReadScreen(first);

  square->SetEulerAngles({0, 0, 35});
  window.Render();
  window.ReadScreen(before);
  window.PresentTo(kSize, kSize);
  window.ReadScreen(after);
  app::GlRenderer offScreen(kSize, kSize, settings);  // never presented
  ASSERT_TRUE(offScreen.Ok()) << offScreen.Error();
  offScreen.Render();
  offScreen.ReadScreen(expected);

  ASSERT_NE(first, expected) << "the square has turned between the frames";
  EXPECT_TRUE(before == expected) << "before it is shown";
  EXPECT_TRUE(after == expected) << "after it is shown";
}

}  // namespace
