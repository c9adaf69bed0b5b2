/*
 * Checks that queued pointer events turn into per-frame state. Events wait in the queue until
 * BeginFrame, which sets what the queries answer for that frame.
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
  // Both events arrive before one frame. The release is held over to the second frame, or code
  // that polls once a frame would miss the tap.
  in.QueueDown({5, 5});
  in.QueueUp({5, 5});
  std::vector<Frame> got;
  for (int i = 0; i < 3; ++i) {
    in.BeginFrame();
    got.push_back({in.PointerDown(), in.Pointer(), in.PointerUp(), in.TouchCount()});
  }
  EXPECT_TRUE(got[0].down && got[0].held && !got[0].up && got[0].touches == 1);
  EXPECT_TRUE(!got[1].down && !got[1].held && got[1].up && got[1].touches == 1);
  EXPECT_TRUE(!got[2].down && !got[2].held && !got[2].up && got[2].touches == 0);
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
  // 40 pixels down at 20 pixels per unit gives -2.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{0, 0}));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.0f);
}

TEST(Input, StrayUpAndDoubleDownAreHarmless) {
  InputState in;
  // There is no press to end, so the release is dropped.
  in.QueueUp({1, 1});
  in.BeginFrame();
  EXPECT_FALSE(in.PointerUp());
  in.QueueDown({1, 1});
  in.QueueDown({9, 9});
  in.BeginFrame();
  // After a second frame the pointer is still held, at the place of the later press.
  in.BeginFrame();
  EXPECT_TRUE(in.Pointer());
  EXPECT_EQ(in.PointerPosition(), (Vector2{9, 9}));
}

}  // namespace
