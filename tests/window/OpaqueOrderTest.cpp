// The order opaque meshes are drawn in: what stands in front before the room's shell behind it,
// so the shell's hidden pixels fail the depth test rather than being shaded and covered.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/gl/MeshPass.h"

using namespace hf;
using app::OpaqueBox;

namespace {

OpaqueBox Box(Vector3 lo, Vector3 hi, Vector3 at = {0, 0, 0}) {
  return {Matrix4::TRS(at, Quaternion::Identity(), {1, 1, 1}), lo, hi};
}

// A camera standing at the near edge of a 6 x 6 room, eyes 1.6 up, looking in.
const Vector3 kEye{0, 1.6f, -3};
const OpaqueBox kFloor = Box({-3, -0.01f, -3}, {3, 0, 3});
const OpaqueBox kBackWall = Box({-3, 0, 3}, {3, 3, 3.1f});
const OpaqueBox kTable = Box({-0.5f, 0, -0.5f}, {0.5f, 0.8f, 0.5f}, {0, 0, 1.5f});
const OpaqueBox kCup = Box({-0.05f, 0, -0.05f}, {0.05f, 0.1f, 0.05f}, {0, 0.8f, 1.2f});

struct Case {
  std::string name;
  std::vector<OpaqueBox> boxes;
  std::vector<size_t> order;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OpaqueOrderTest : public testing::TestWithParam<Case> {};

TEST_P(OpaqueOrderTest, DrawsNearestFarthestCornerFirst) {
  const Case& c = GetParam();
  EXPECT_EQ(app::OpaqueOrder(c.boxes, kEye), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Room, OpaqueOrderTest,
    testing::Values(
        // By the middles of their boxes the floor (under the camera) would come first.
        Case{"FloorUnderTheCameraAfterTheTableOnIt", {kFloor, kTable}, {1, 0}},
        Case{"ShellAfterFurnitureWhateverTheListOrder", {kBackWall, kFloor, kCup, kTable}, {2, 3, 1, 0}},
        // The same local box, placed near or far by its model matrix.
        Case{"PlacedByTheModelMatrix", {Box({0, 0, 0}, {1, 1, 1}, {0, 0, 2.5f}), Box({0, 0, 0}, {1, 1, 1}, {0, 0, -1})},
             {1, 0}},
        Case{"EqualBoxesKeepTheirOrder", {kTable, kTable, kTable}, {0, 1, 2}},
        Case{"NothingToDraw", {}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
