/*
 * Checks BoxOutsideView against a unit box placed in, around and beyond the view of a camera with
 * a square 90-degree picture. Each case names the box's centre and whether the box may be skipped;
 * one that is only partly outside must still count as in view.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Visibility.h"
#include "engine/core/Engine.h"

using namespace hf;

namespace {

struct BoxCase {
  std::string name;
  Vector3 centre;  // a unit box around it, seen by a camera at the origin looking along +Z
  // True only if the whole box is past a side. The box at x = -5, z = 5 spans x from -5.5 to -4.5
  // across the side at -5, so it stays.
  bool outside;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxOutsideViewTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOutsideViewTest, SkipsOnlyBoxesWhollyBeyondOneSide) {
  Engine engine;
  // A square screen makes the view as wide as it is high, so the same 45-degree sides hold for x
  // and y.
  engine.SetScreenSize(1000, 1000);
  Camera* camera = engine.CreateNode("Eye")->AddComponent<Camera>();
  camera->fieldOfView = 90;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 50;
  const BoxCase& c = GetParam();
  // Only moves the box, so its corners end up half a unit either side of the centre: at z = 50 it
  // spans 49.5 to 50.5, across the far plane.
  Matrix4 model = Matrix4::TRS(c.centre, Quaternion(), {1, 1, 1});
  EXPECT_EQ(BoxOutsideView(camera->ViewProjectionMatrix() * model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}),
            c.outside);
}

// With a 90-degree view the sides of the view run at 45 degrees: x = +-z, y = +-z.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxOutsideViewTest,
    ::testing::Values(BoxCase{"AheadInView", {0, 0, 5}, false}, BoxCase{"BehindTheCamera", {0, 0, -5}, true},
                      BoxCase{"FarLeft", {-12, 0, 5}, true}, BoxCase{"FarRight", {12, 0, 5}, true},
                      BoxCase{"FarAbove", {0, 12, 5}, true}, BoxCase{"FarBelow", {0, -12, 5}, true},
                      BoxCase{"BeyondTheFarPlane", {0, 0, 60}, true},
                      BoxCase{"StraddlingTheLeftSide", {-5, 0, 5}, false},
                      BoxCase{"AroundTheCamera", {0, 0, 0}, false},
                      BoxCase{"StraddlingTheFarPlane", {0, 0, 50}, false}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

}  // namespace
