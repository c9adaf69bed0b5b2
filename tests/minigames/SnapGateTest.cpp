// A piece accepted by a slot takes no press while it snaps into place (0.2 s): a
// second grab could carry it off and drop it on another free gap, which it would
// fill as well. For the snapping rows: the wall puzzle's bricks and the mirror's shards.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/minigames/drag/BrickDragController.h"
#include "game/minigames/drag/DragGesture.h"
#include "game/minigames/drag/FixMirror.h"
#include "game/minigames/drag/MirrorDragController.h"
#include "game/minigames/drag/Puzzle.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

class SnapGateTest;

struct SnapCase {
  const char* name;
  Placement placement;
  /// Starts the task and gives the piece to carry and its slot.
  std::function<void(SnapGateTest&, DragPiece*&, hf::Node*&)> start;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapGateTest : public MiniGameTest, public ::testing::WithParamInterface<SnapCase> {
 public:
  using MiniGameTest::Seconds;
  using MiniGameTest::Task;
  template <class T>
  T* StartTask(const std::string& name) {
    T* task = Task<T>(name);
    if (!task) return nullptr;
    Tap(task->GetNode());
    for (int i = 0; i < 300 && !task->IsPlay(); ++i) engine.Step();
    Seconds(1.2);
    return task;
  }
};

TEST_P(SnapGateTest, APieceSnappingIntoItsSlotTakesNoPress) {
  DragPiece* piece = nullptr;
  hf::Node* slot = nullptr;
  Load({GetParam().placement});
  GetParam().start(*this, piece, slot);
  ASSERT_TRUE(piece && slot);

  dragplay::DragGesture carry;
  ASSERT_TRUE(carry.Begin(piece, slot, engine.GetInput()));
  for (int i = 0; i < 400 && carry.Step(engine.GetInput()); ++i) engine.Step();
  ASSERT_EQ(carry.Hits(), 1);
  ASSERT_TRUE(piece->IsSnapping()) << "accepted, on its way in";

  // Pressed again at once, and released at once: a press that was taken would drop it
  // again from where the snap has got to.
  hf::Vector2 at = ScreenPointOf(piece->GetNode());
  Down(at);
  EXPECT_FALSE(piece->IsDrag()) << "the press was taken";
  Up(at);
  Seconds(0.5);
  EXPECT_FALSE(piece->IsSnapping());
  EXPECT_FALSE(piece->GetNode()->ActiveSelf()) << "in place, the piece itself is hidden";
  EXPECT_TRUE(slot->GetChild(0)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SnapGateTest,
    ::testing::Values(
        SnapCase{"WallPuzzleBrick", {"Puzzle", "PuzzleModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}},
                 [](SnapGateTest& t, DragPiece*& piece, hf::Node*& slot) {
                   Puzzle* puzzle = t.StartTask<Puzzle>("Puzzle");
                   if (!puzzle) return;
                   piece = puzzle->dragBrickParent->GetChild(0)->GetComponent<BrickDragController>();
                   slot = puzzle->fixWall->GetChild(0);
                 }},
        SnapCase{"MirrorShard", {"FixMirror", "FixMirrorModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}},
                 [](SnapGateTest& t, DragPiece*& piece, hf::Node*& slot) {
                   FixMirror* mirror = t.StartTask<FixMirror>("FixMirror");
                   if (!mirror) return;
                   piece = mirror->dragMirrorParent->Find("ShardA")->GetComponent<MirrorDragController>();
                   slot = mirror->fixMirror->Find(piece->GetNode()->Name());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
