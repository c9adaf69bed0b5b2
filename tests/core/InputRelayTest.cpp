// Queued presses taken away unapplied, for a relay that sends them in by another way.

#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace hf;

namespace {

TEST(InputRelay, TakesTheQueueInOrderAndLeavesNothingToApply) {
  InputState in;
  in.QueueDown({10, 20});
  in.QueueMove({15, 25});
  in.QueueUp({30, 40});
  std::vector<InputState::QueuedEvent> taken = in.TakeQueued();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].kind, InputState::QueuedEvent::Down);
  EXPECT_EQ(taken[1].kind, InputState::QueuedEvent::Move);
  EXPECT_EQ(taken[2].kind, InputState::QueuedEvent::Up);
  EXPECT_EQ(taken[0].pos.x, 10);
  EXPECT_EQ(taken[1].pos.y, 25);
  EXPECT_EQ(taken[2].pos.x, 30);
  EXPECT_FALSE(in.HasPendingEvents());
  in.BeginFrame();
  EXPECT_FALSE(in.PointerDown());
  EXPECT_FALSE(in.Pointer());
  EXPECT_TRUE(in.TakeQueued().empty());
}

}  // namespace
