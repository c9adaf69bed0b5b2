/*
 * Drives a bare InputState by queueing pointer events and calling BeginFrame, then checks what
 * that frame reports. Queued events change nothing until a BeginFrame takes them, so each group of
 * checks follows the frame it is about.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace hf;

namespace {

struct Frame {
  bool down, held, up;
  int touches;
};

TEST(Input, AQuickTapStillGetsADownFrameAndAnUpFrame) {
  InputState in;
  // Both events wait before the first frame, yet the up is held back to the second BeginFrame;
  // applied together, the press would never be seen as held.
  in.QueueDown({5, 5});
  in.QueueUp({5, 5});
  std::vector<Frame> got;
  for (int i = 0; i < 3; ++i) {
    in.BeginFrame();
    got.push_back({in.PointerDown(), in.Pointer(), in.PointerUp(), in.TouchCount()});
  }
  // Down and held, then up (the touch still counted), then nothing.
  const Frame want[] = {{true, true, false, 1}, {false, false, true, 1}, {false, false, false, 0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    EXPECT_EQ(got[i].down, want[i].down);
    EXPECT_EQ(got[i].held, want[i].held);
    EXPECT_EQ(got[i].up, want[i].up);
    EXPECT_EQ(got[i].touches, want[i].touches);
  }
}

TEST(Input, TouchMovementIsPerFrameAndMouseYAxisScales) {
  InputState in;
  in.mouseAxisPixelsPerUnit = 20;
  in.QueueDown({100, 100});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{0, 0}));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.QueueMove({130, 60});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{30, -40}));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The pointer went from y 100 to 60, and -40 pixels at 20 pixels per unit reads as -2.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{0, 0}));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.0f);
}

TEST(Input, StrayUpAndDoubleDownAreHarmless) {
  InputState in;
  in.QueueUp({1, 1});
  in.BeginFrame();
  EXPECT_FALSE(in.PointerUp());
  in.QueueDown({1, 1});
  in.QueueDown({9, 9});
  in.BeginFrame();
  // After two frames both downs have been taken: the press is still held, at the later down's
  // position.
  in.BeginFrame();
  EXPECT_TRUE(in.Pointer());
  EXPECT_EQ(in.PointerPosition(), (Vector2{9, 9}));
}

}  // namespace
