/*
 * Plays short sequences of frames into a TextureRedraw and checks on which of them it asks for a
 * fresh draw. Each story gives, frame by frame, a time, a signature of the picture and whether it
 * is in sight, next to the answer expected. The last test passes the signature as a function
 * instead and counts its calls, to pin down when it is computed at all.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/TextureRedraw.h"

using hf::TextureRedraw;

namespace {

// One call to ShouldDraw and its expected answer. Signatures matter only as equal or different
// from one frame to another, so small numbers do.
struct Frame {
  double at;  // seconds
  uint64_t signature;
  bool shown;
  bool draws;
};
struct Story {
  std::string name;
  std::vector<Frame> frames;
  // Both stories that set this expect a single draw, on the first shown frame, whatever the
  // signature does later.
  bool still = false;  // a photograph
};
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class TextureRedrawTest : public ::testing::TestWithParam<Story> {};

TEST_P(TextureRedrawTest, DrawsOnTheFramesItShould) {
  // One object lives through the whole story, because each answer depends on the frames before it;
  // the frames must therefore be listed in order of time.
  TextureRedraw redraw;
  const Story& s = GetParam();
  for (size_t i = 0; i < s.frames.size(); ++i) {
    const Frame& f = s.frames[i];
    EXPECT_EQ(redraw.ShouldDraw(f.signature, f.shown, f.at, s.still), f.draws)
        << "frame " << i << " at " << f.at << " s";
  }
}

constexpr double kFrame = 1.0 / 60;

// In the moving story the signature changes on every frame, yet after the draw at 0 the next comes
// only at kMovingInterval, and the frame after that is refused again: the wait restarts at each
// draw. The frame at 2/60 s is refused too, so kMovingInterval has to stay longer than that.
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
        Story{"ComingIntoSightUnchangedDrawsNothing", {{0, 1, false, true}, {kFrame, 1, true, false}}},
        Story{"AStillPictureWaitsUntilShownThenKeepsThatMoment",
              {{0, 1, false, false}, {kFrame, 2, false, false}, {2 * kFrame, 3, true, true}, {1.0, 4, true, false}},
              true},
        Story{"AStillPictureShownAgainIsKept", {{0, 1, true, true}, {0.5, 2, false, false}, {1.0, 3, true, false}},
              true}),
    [](const ::testing::TestParamInfo<Story>& info) { return info.param.name; });

// The signature walks the whole view: a frame whose answer does not depend on it never asks.
TEST(TextureRedraw, AsksWhatTheCameraSeesOnlyWhenTheAnswerDependsOnIt) {
  // Reset before the second half, so that each object's calls are counted apart.
  int asked = 0;
  auto signature = [&] {
    ++asked;
    return uint64_t{1};
  };
  TextureRedraw live;
  EXPECT_TRUE(live.ShouldDraw(signature, true, 0));
  EXPECT_FALSE(live.ShouldDraw(signature, true, kFrame));  // too soon after
  EXPECT_FALSE(live.ShouldDraw(signature, false, 1.0));    // hidden
  EXPECT_FALSE(live.ShouldDraw(signature, true, 1.0 + kFrame));  // in sight again: asked
  // The two calls are the first draw, which needs a signature for later frames to be compared
  // with, and the return into sight, where the equal value means no draw.
  EXPECT_EQ(asked, 2);

  asked = 0;
  TextureRedraw still;
  EXPECT_TRUE(still.ShouldDraw(signature, true, 0, true));
  EXPECT_FALSE(still.ShouldDraw(signature, true, 1.0, true));
  EXPECT_EQ(asked, 0);
}

}  // namespace
