#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/TextureRedraw.h"

using hf::TextureRedraw;

namespace {

struct Frame {
  double at;  // seconds
  uint64_t signature;
  bool shown;
  bool draws;
};
struct Story {
  std::string name;
  std::vector<Frame> frames;
};
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class TextureRedrawTest : public ::testing::TestWithParam<Story> {};

TEST_P(TextureRedrawTest, DrawsOnTheFramesItShould) {
  TextureRedraw redraw;
  const Story& s = GetParam();
  for (size_t i = 0; i < s.frames.size(); ++i) {
    const Frame& f = s.frames[i];
    EXPECT_EQ(redraw.ShouldDraw(f.signature, f.shown, f.at), f.draws) << "frame " << i << " at " << f.at << " s";
  }
}

constexpr double kFrame = 1.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    Stories, TextureRedrawTest,
    ::testing::Values(
        Story{"AStillPictureDrawsOnce", {{0, 1, true, true}, {kFrame, 1, true, false}, {2 * kFrame, 1, true, false}}},
        Story{"TheFirstFrameDrawsEvenUnseen", {{0, 1, false, true}, {kFrame, 1, false, false}}},
        Story{"AChangeAfterALongStillDrawsAtOnce",
              {{0, 1, true, true}, {1.0, 1, true, false}, {1.0 + kFrame, 2, true, true}}},
        Story{"AMovingPictureDrawsAtALowRate",
              {{0, 1, true, true},
               {kFrame, 2, true, false},
               {2 * kFrame, 3, true, false},
               {TextureRedraw::kMovingInterval, 4, true, true},
               {TextureRedraw::kMovingInterval + kFrame, 5, true, false}}},
        Story{"AnUnseenPictureIsNotRedrawn", {{0, 1, true, true}, {0.5, 2, false, false}, {1.0, 3, false, false}}},
        Story{"APictureComingIntoSightIsBroughtUpToDateAtOnce",
              {{0, 1, false, true}, {kFrame, 2, false, false}, {2 * kFrame, 3, true, true}}},
        Story{"ComingIntoSightUnchangedDrawsNothing", {{0, 1, false, true}, {kFrame, 1, true, false}}}),
    [](const ::testing::TestParamInfo<Story>& info) { return info.param.name; });

}  // namespace
