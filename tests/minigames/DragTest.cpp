// The drag tasks through the real pointer path, in the small level with the
// real Brick and Classify prefabs: the carry and the drop of each row, the knock
// order, the pairs, what a finished, restored or skipped task shows, the scene
// checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/foundation/BaseAction.h"
#include "game/services/EffectSource.h"
#include "game/minigames/drag/Board.h"
#include "game/minigames/drag/Brick.h"
#include "game/minigames/drag/BrickDragController.h"
#include "game/minigames/drag/FixMirror.h"
#include "game/minigames/drag/MirrorDragController.h"
#include "game/minigames/drag/Puzzle.h"
#include "game/minigames/drag/Classify.h"
#include "game/minigames/drag/DragGesture.h"
#include "game/minigames/drag/TileController.h"
#include "game/minigames/drag/TileDragController.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// The first name is the task's own: the look and broken-scene tests build its node path and its
// stored key from it, as in "/LevelBase/Level/Brick" and "MiniLevelBrick_0".
const Placement kBrick{"Brick", "BrickModel", {0.6f, 0, 0}, {0, 90, 0}};
const Placement kClassify{"Classify", "ClassifyModel", {0.4f, 0.75f, 0}, {0, 90, 0}};
const Placement kBoard{"Board", "BoardModel", {0.6f, 0, 0}, {0, 90, 0}};
// On the left side wall (local +Z into the wall), at 1.6 m.
const Placement kMirror{"FixMirror", "FixMirrorModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}};
// Same position and rotation as kMirror, so the tests load the two in separate scenes.
const Placement kPuzzle{"Puzzle", "PuzzleModel", {3.0f, 1.6f, 3.96f}, {0, 0, 0}};

// Fixture for all five tasks. The Brick helpers build on each other: LoadBrick, Start, KnockAll,
// and only then NewTile, BedSlot and Carry, since the bed is shown once the old tiles are knocked.
// The board, mirror and puzzle tests have no loader here and fetch their task themselves.
class DragTest : public MiniGameTest {
 protected:
  // ASSERT_TRUE can only stand in a function returning void, so the task is left in a member
  // instead of being returned.
  void LoadBrick() {
    Load({kBrick});
    brick = Task<Brick>("Brick");
    ASSERT_TRUE(brick);
  }
  void LoadClassify() {
    Load({kClassify});
    classify = Task<Classify>("Classify");
    ASSERT_TRUE(classify);
  }
  /// Taps the task and waits for the camera to settle.
  void Start(LevelStatus* task) {
    // The wait is a fixed time and does not look at IsPlay(); a test that depends on it asserts it
    // afterwards.
    Tap(task->GetNode());
    Seconds(1.6);
  }
  /// Taps every old tile and waits until the bed is out.
  void KnockAll() {
    // The taps come two frames apart, far quicker than the hand can knock, so this relies on the
    // task queueing them.
    for (TileController* t : brick->OldTiles()) {
      Tap(t->GetNode());
      Frames(2);
    }
    // One wait covers the whole chain of knocks; the assertion after it catches a chain that
    // needed longer.
    Seconds(8);
    ASSERT_TRUE(brick->doneTile->ActiveInHierarchy());
  }
  // Child order is also the order in which the tiles get their turn, so NewTile(0) is the first
  // that can be picked up.
  TileDragController* NewTile(int i) {
    return brick->dragTileParent->GetChild(i)->GetComponent<TileDragController>();
  }
  // Slots are named after the kind of tile they take, so the name alone may not pick one out.
  // Laying a tile switches its slot's collider off, so with `free` true repeated calls move on to
  // the next open slot of that kind. Null when none is left.
  hf::Node* BedSlot(const char* name, bool free = true) {
    hf::Node* bed = brick->doneTile.Get();
    for (int i = 0; i < bed->ChildCount(); ++i) {
      hf::Node* s = bed->GetChild(i);
      if (s->Name() == name && s->GetComponent<hf::Collider>()->Enabled() == free) return s;
    }
    return nullptr;
  }
  /// Carries the piece with the autoplay's finger toward `slot` and lets go.
  bool Carry(DragPiece* piece, hf::Node* slot) {
    // True says that the gesture reached its target, not that the task accepted the piece: the
    // ShoeRight drop in the pair test returns true and is still refused. When Begin fails, no
    // frame is run and nothing is pressed here.
    dragplay::DragGesture g;
    if (!g.Begin(piece, slot, engine.GetInput())) return false;
    // The gesture sets the pointer first and the engine then runs the frame that sees it. The
    // limit of 400 frames keeps a gesture that never finishes from hanging the test.
    for (int i = 0; i < 400 && g.Step(engine.GetInput()); ++i) engine.Step();
    // Lets the release take effect before the caller looks at the piece.
    Frames(2);
    return g.Hits() == 1;
  }
  ClassifyDargController* Item(const std::string& name) {
    for (auto* item : classify->GetNode()->GetComponentsInChildren<ClassifyDargController>(true))
      if (item->GetNode()->Name() == name) return item;
    return nullptr;
  }
  // One area serves both sides: the task itself sorts a dropped item to the left or the right, as
  // SockLeft ending under leftClassify shows.
  hf::Node* DropArea() { return classify->GetNode()->Find("Tray/DropArea"); }

  // Null unless the test loaded that task; the scene owns it.
  Brick* brick = nullptr;
  Classify* classify = nullptr;
};

// ------------------------------------------------------------------ the pattern, row by row

enum class Row { Tile, Classify };
// OtherKind has a meaning only for tiles. A Classify row has a single drop area, so there any aim
// but Nowhere leads to it.
enum class Aim { OwnSlot, OtherKind, Nowhere };

// One drop: which task, where the piece is let go, and whether it should stay there or return.
struct DropCase : Case {
  Row row;
  Aim aim;
  bool placed;
};

using DragDropTest = Rows<DragTest, DropCase>;

// The first half picks a piece and a slot for the row, the middle carries it by hand or with
// Carry, and the rest checks either the placed or the returned state.
TEST_P(DragDropTest, ReleaseDropsAlongTheRowsRayAndPlacesOrReturns) {
  const DropCase& c = GetParam();
  DragPiece* piece = nullptr;
  hf::Node* slot = nullptr;
  if (c.row == Row::Tile) {
    LoadBrick();
    Start(brick);
    KnockAll();
    piece = NewTile(0);
    // The first tile is used because the later ones have their colliders off until their turn.
    const char* own = TileTypeName(NewTile(0)->brickType);
    // OtherKind swaps the two kinds: a "Tile1" is sent to a "Tile2" slot and anything else to a
    // "Tile1" slot. The std::string makes == compare the text and not the pointers.
    slot = BedSlot(c.aim == Aim::OtherKind ? (std::string(own) == "Tile1" ? "Tile2" : "Tile1") : own);
  } else {
    LoadClassify();
    Start(classify);
    piece = Item("SockLeft");
    slot = DropArea();
  }
  // The slot is needed even when aiming at nothing, because a refused tile must leave its slot
  // open.
  ASSERT_TRUE(piece && slot);
  const hf::Vector3 start = piece->GetNode()->Position();
  if (c.aim == Aim::Nowhere) {
    hf::Vector2 at = ScreenPointOf(piece->GetNode());
    Down(at);
    // Ten moves of 40 pixels end 400 pixels to the left of the piece, the same point where the
    // finger is lifted.
    for (int i = 1; i <= 10; ++i) MoveTo(at + hf::Vector2{-40.0f * i, 0});
    // Without this, a piece that was never picked up would pass as one that returned to its start.
    ASSERT_TRUE(piece->IsDrag());
    EXPECT_EQ(piece->DropRayHit(), nullptr);
    Up(at + hf::Vector2{-400, 0});
  } else {
    // A carry that fell short would otherwise look like a refused drop.
    ASSERT_TRUE(Carry(piece, slot));
  }
  // Kept short so that a piece still tweening home would be caught away from its start below.
  Seconds(0.1);
  EXPECT_FALSE(piece->IsDrag());
  if (c.placed) {
    if (c.row == Row::Tile) {
      // The tile is not moved into the bed: it is hidden, and the slot's own child 0 is shown in
      // its place.
      EXPECT_FALSE(piece->GetNode()->ActiveSelf());
      EXPECT_TRUE(slot->GetChild(0)->ActiveSelf());
      EXPECT_FALSE(slot->GetComponent<hf::Collider>()->Enabled());  // no second tile there
    } else {
      // The cast holds because in this row the piece came from Item().
      EXPECT_TRUE(static_cast<ClassifyDargController*>(piece)->IsPutItOn());
      EXPECT_EQ(piece->GetNode()->Parent(), classify->leftClassify.Get());
    }
  } else {
    // Back where it started at once, not tweened.
    EXPECT_TRUE(piece->GetNode()->ActiveSelf());
    // `start` was taken before the press, so the lift of the carry must be undone as well.
    EXPECT_LT(hf::Vector3::Distance(piece->GetNode()->Position(), start), 1e-4f);
    if (c.row == Row::Tile) {
      EXPECT_TRUE(slot->GetComponent<hf::Collider>()->Enabled());
    }
  }
}

// There is no Classify row for a wrong partner, since that depends on an item already waiting;
// OnlyThePartnerOfTheWaitingItemIsTakenAndAFullPairIsPacked covers it.
INSTANTIATE_TEST_SUITE_P(Rows, DragDropTest,
                         ::testing::Values(DropCase{"TileOnItsKind", Row::Tile, Aim::OwnSlot, true},
                                           DropCase{"TileOnTheOtherKind", Row::Tile, Aim::OtherKind, false},
                                           DropCase{"TileOverNothing", Row::Tile, Aim::Nowhere, false},
                                           DropCase{"ItemOnTheTray", Row::Classify, Aim::OwnSlot, true},
                                           DropCase{"ItemOverNothing", Row::Classify, Aim::Nowhere, false}),
                         CaseName());

// Each height is added to the press point, not to the last move, so the pointer jumps from 200
// pixels on one side of it to 600 on the other while the tile must stay 0.2 above its rest height.
TEST_F(DragTest, TileIsCarriedAFixedLiftAboveWhereItLayWhateverThePointerHeight) {
  LoadBrick();
  Start(brick);
  KnockAll();
  TileDragController* tile = NewTile(0);
  const float rest = tile->GetNode()->Position().y;
  hf::Vector2 at = ScreenPointOf(tile->GetNode());
  Down(at);
  for (float dy : {-200.0f, 150.0f, 600.0f}) {
    MoveTo(at + hf::Vector2{30, dy});
    EXPECT_NEAR(tile->GetNode()->Position().y, rest + 0.2f, 1e-4f) << dy;
  }
  Up(at);
}

// The missing win is checked before every tile, so the trace can only come from laying the last
// one.
TEST_F(DragTest, OnlyTheTileWhoseTurnItIsAnswersAndLayingTheLastWins) {
  LoadBrick();
  Start(brick);
  KnockAll();
  const int n = brick->dragTileParent->ChildCount();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(NewTile(i)->GetNode()->Find("Effect")->ActiveSelf());
    // The last tile has no successor to look at.
    if (i + 1 < n) {
      EXPECT_FALSE(NewTile(i + 1)->GetComponent<hf::Collider>()->Enabled());
    }
    EXPECT_FALSE(HasTrace("task Brick won"));
    // The slot is looked up anew each round, because the one just filled no longer counts as free.
    ASSERT_TRUE(Carry(NewTile(i), BedSlot(TileTypeName(NewTile(i)->brickType))));
  }
  EXPECT_TRUE(HasTrace("task Brick won"));
  EXPECT_FALSE(brick->tileTips->ActiveSelf());
}

// ------------------------------------------------------------------ knocking

TEST_F(DragTest, QuickTapsAreKnockedInTapOrderWithoutTheHandGoingHomeBetween) {
  LoadBrick();
  Start(brick);
  std::vector<TileController*> tiles = brick->OldTiles();
  ASSERT_GE(tiles.size(), 3u);
  // Deliberately not the list order, so a task that knocked its tiles from first to last would
  // fail.
  std::vector<TileController*> order{tiles[2], tiles[0], tiles[1]};
  for (TileController* t : order) Tap(t->GetNode());
  hf::Node* hand = game->PlayerHand()->GetNode();
  const hf::Vector3 home = hand->LocalPosition();
  // A tile counts as knocked once its piece is handed over to physics, that is, when its body
  // stops being kinematic.
  auto knocked = [](TileController* t) {
    return !t->GetNode()->Find("polySurface36")->GetComponent<hf::Rigidbody>()->isKinematic;
  };
  std::vector<TileController*> seen;
  // Starts above any real distance, so the first sample replaces it.
  float nearestHome = 1e9f;
  for (int f = 0; f < 300 && seen.size() < 3; ++f) {
    engine.Step();
    for (TileController* t : order)
      if (knocked(t) && std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
    // Sampled only between the first and the last knock: before that the hand is still leaving
    // home, and afterwards it may go back.
    if (!seen.empty() && seen.size() < 3)
      nearestHome = std::min(nearestHome, hf::Vector3::Distance(hand->LocalPosition(), home));
  }
  EXPECT_EQ(seen, order);
  EXPECT_GT(nearestHome, 0.1f);
}

TEST_F(DragTest, SkipStopsTheKnockChain) {
  LoadBrick();
  Start(brick);
  std::vector<TileController*> tiles = brick->OldTiles();
  Tap(tiles[0]->GetNode());
  Tap(tiles[1]->GetNode());
  Frames(5);  // the hand is on its way to the first tile
  BaseAction::SkipGame("Brick");
  hf::Node* hand = game->PlayerHand()->GetNode();
  // Where the hand would stand to knock the second tile, in world space like the hand position it
  // is compared with.
  const hf::Vector3 second = tiles[1]->GetNode()->Position() - brick->handOffset;
  float nearest = 1e9f;
  // The hand is followed for 180 frames, so a chain that merely paused at the skip would still
  // show itself.
  for (int f = 0; f < 180; ++f) {
    engine.Step();
    nearest = std::min(nearest, hf::Vector3::Distance(hand->Position(), second));
  }
  // Neither tile is knocked and the hand never walks on to the second one.
  for (TileController* t : {tiles[0], tiles[1]})
    EXPECT_TRUE(t->GetNode()->Find("polySurface36")->GetComponent<hf::Rigidbody>()->isKinematic);
  EXPECT_GT(nearest, 0.2f);
}

// The scene claims 2 tiles to knock and 9 to lay, and the task must replace both with what it
// counts among its children. Such a disagreement is also reported as a fault, which the
// KnockCountDisagrees and DragCountDisagrees rows check.
TEST_F(DragTest, CountsFollowTheContentNotTheScene) {
  hf::Json scene = SceneJson({kBrick});
  for (hf::Json& base : scene["nodes"][0]["children"])
    if (base["name"] == "Level")
      base["children"][0]["set"] = {{".", {{"components", {{"Brick", {{"knockTileNum", 2}, {"dragTileNum", 9}}}}}}}};
  LoadJson(scene);
  brick = Task<Brick>("Brick");
  EXPECT_EQ(brick->knockTileNum, static_cast<int>(brick->OldTiles().size()));
  EXPECT_EQ(brick->CurDragTileNum(), brick->dragTileParent->ChildCount());
}

// ------------------------------------------------------------------ classify

TEST_F(DragTest, ItemsIgnoreThePointerBeforeTheTaskIsTapped) {
  LoadClassify();
  // Reachable directly, as in a room where the items lie outside the task's tap box.
  classify->GetComponent<hf::BoxCollider>()->SetEnabled(false);
  ClassifyDargController* sock = Item("SockLeft");
  const hf::Vector3 start = sock->GetNode()->Position();
  // The gesture must fail here, unlike in the refused drops, where the piece is carried and then
  // sent back.
  EXPECT_FALSE(Carry(sock, DropArea()));
  EXPECT_FALSE(sock->IsPutItOn());
  EXPECT_LT(hf::Vector3::Distance(sock->GetNode()->Position(), start), 1e-4f);
  EXPECT_FALSE(HasTrace("task Classify"));
}

TEST_F(DragTest, OnlyThePartnerOfTheWaitingItemIsTakenAndAFullPairIsPacked) {
  LoadClassify();
  Start(classify);
  // Taken before any drop, so that the packed pair can be checked as a difference.
  const int pairs = classify->ClassifyNum();
  ASSERT_TRUE(Carry(Item("SockLeft"), DropArea()));
  // The first item taken sets the id that the next one must share.
  EXPECT_EQ(classify->NowHandleId(), "Sock");
  ASSERT_TRUE(Carry(Item("ShoeRight"), DropArea()));
  // The right side is still empty, so it is the id and not the side that keeps the shoe out.
  EXPECT_FALSE(Item("ShoeRight")->IsPutItOn());
  Seconds(0.5);
  ASSERT_TRUE(Carry(Item("SockRight"), DropArea()));
  EXPECT_TRUE(Item("SockRight")->IsPutItOn());
  // Taken items cannot be picked up again.
  EXPECT_FALSE(Carry(Item("SockLeft"), DropArea()) && Item("SockLeft")->IsDrag());
  // Gives the full pair time to be packed. Afterwards the count is one lower, nothing is waiting
  // and the left holder is empty, so a new pair could begin; with pairs still left there is no win
  // yet.
  Seconds(2.2);
  EXPECT_EQ(classify->ClassifyNum(), pairs - 1);
  EXPECT_TRUE(classify->IsEmpty());
  EXPECT_EQ(classify->leftClassify->ChildCount(), 0);
  EXPECT_FALSE(HasTrace("task Classify won"));
}

// ------------------------------------------------------------------ finished looks

/// A finished task's look: every slot of `slots` (a path in the scene) shows its child 0,
/// and `shown`/`hidden` are the room's state.
struct LookCase : Case {
  Placement placement;
  // Goes into the stored record, so only the restored rows use it.
  LevelType type;
  bool skip;  // else restored from a stored record
  const char* slots;
  const char* shown;
  const char* hidden;
};

using DragLookTest = Rows<DragTest, LookCase>;

// A skipped row plays briefly and then skips; a restored row writes a finished record and loads
// the level on top of it. Both must end in the same look, so they share the checks.
TEST_P(DragLookTest, ShowsTheFinishedLookAfterSkipOrReload) {
  const LookCase& c = GetParam();
  if (c.skip) {
    Load({c.placement});
    LevelStatus* task = Task<LevelStatus>(c.placement.task);
    ASSERT_TRUE(task);
    Tap(task->GetNode());
    // Much shorter than the 1.6 seconds Start gives the camera, so the skip arrives early in the
    // task.
    Seconds(0.3);
    BaseAction::SkipGame(c.placement.task);
  } else {
    LevelInfo done;
    done.levelType = c.type;
    done.isDone = true;
    // Must be stored before Load, so that the level finds it when it starts.
    hf::Prefs::SetRecord("MiniLevel" + c.placement.task + "_0", done);
    Load({c.placement});
  }
  Seconds(3);
  // The task's node goes away, while the finished look belongs to the model, which stands outside
  // it at the scene root.
  EXPECT_FALSE(Find("/LevelBase/Level/" + c.placement.task)->ActiveSelf());
  if (c.slots) {
    hf::Node* slots = Find(c.slots);
    ASSERT_TRUE(slots && slots->ActiveInHierarchy());
    for (int i = 0; i < slots->ChildCount(); ++i) EXPECT_TRUE(slots->GetChild(i)->GetChild(0)->ActiveSelf()) << i;
  }
  if (c.shown) {
      EXPECT_TRUE(Find(c.shown)->ActiveInHierarchy());
    }
  if (c.hidden) {
      EXPECT_FALSE(Find(c.hidden)->ActiveInHierarchy());
    }
  // Tells something in the skipped rows, where the skip itself had to store the record; in the
  // restored rows the test wrote it.
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevel" + c.placement.task + "_0"));
}

// A null path turns its check off. Classify has no slots to fill and is judged by its tidy and
// messy versions instead.
INSTANTIATE_TEST_SUITE_P(
    Ends, DragLookTest,
    ::testing::Values(
        LookCase{"BrickSkipped", kBrick, LevelType::Default, true, "/BrickModel/Bed", nullptr, nullptr},
        LookCase{"BrickRestored", kBrick, LevelType::Default, false, "/BrickModel/Bed", nullptr, nullptr},
        LookCase{"BoardSkipped", kBoard, LevelType::Default, true, "/BoardModel/Slots", nullptr, nullptr},
        LookCase{"BoardRestored", kBoard, LevelType::Default, false, "/BoardModel/Slots", nullptr, nullptr},
        LookCase{"MirrorSkipped", kMirror, LevelType::Choose, true, "/FixMirrorModel/Frame/Places", nullptr, nullptr},
        LookCase{"MirrorRestored", kMirror, LevelType::Choose, false, "/FixMirrorModel/Frame/Places", nullptr,
                 nullptr},
        LookCase{"PuzzleSkipped", kPuzzle, LevelType::Choose, true, "/PuzzleModel/Wall/Gaps", nullptr, nullptr},
        LookCase{"PuzzleRestored", kPuzzle, LevelType::Choose, false, "/PuzzleModel/Wall/Gaps", nullptr, nullptr},
        LookCase{"ClassifySkipped", kClassify, LevelType::Choose, true, nullptr, "/ClassifyModel/Tidy",
                 "/ClassifyModel/Messy"},
        LookCase{"ClassifyRestored", kClassify, LevelType::Choose, false, nullptr, "/ClassifyModel/Tidy",
                 "/ClassifyModel/Messy"}),
    CaseName());

// ------------------------------------------------------------------ boards

TEST_F(DragTest, BoardAdvancesOnlyOnFramesWithMovementNotOnThePressOrWhileHeldStill) {
  Load({kBoard});
  Board* board = Task<Board>("Board");
  ASSERT_TRUE(board);
  Tap(board->GetNode());
  for (int i = 0; i < 300 && !board->IsPlay(); ++i) engine.Step();
  ASSERT_TRUE(board->IsPlay());
  // The checks compare with this value instead of zero, because a worn board may start from a
  // weight of its own.
  const float start = board->CurWornBoardWeight();
  auto* sound = board->GetComponent<EffectSource>();
  // The press lands far from where the last release was: no rub.
  Down({300, 700});
  EXPECT_EQ(board->CurWornBoardWeight(), start);
  Frames(30);
  EXPECT_EQ(board->CurWornBoardWeight(), start);
  EXPECT_FALSE(sound->IsPlaying());
  for (int i = 1; i <= 10; ++i) MoveTo({300.0f + 5 * i, 700});
  // Ten moves of 5 pixels add exactly 10: progress counts the moves and not their length.
  EXPECT_EQ(board->CurWornBoardWeight(), start + 10);
  // The shown mesh must follow the counted weight, not just the number kept by the task.
  auto* worn = board->wornModels->GetChild(0)->GetComponent<hf::SkinnedMeshRenderer>();
  EXPECT_EQ(worn->GetBlendShapeWeight(0), start + 10);
  EXPECT_TRUE(sound->IsPlaying());  // the rub sound runs with the movement
  Up({350, 700});
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(DragTest, WornBoardStartsFromItsOwnWeightAndFinishesAtAHundred) {
  Load({kBoard});
  Board* board = Task<Board>("Board");
  // The second board is used because its blend shape is already partly set in the prefab, which
  // the assertion below makes sure of.
  auto* second = board->wornModels->GetChild(1)->GetComponent<hf::SkinnedMeshRenderer>();
  const float preset = second->GetBlendShapeWeight(0);
  ASSERT_GT(preset, 0);
  Tap(board->GetNode());
  for (int i = 0; i < 300 && !board->IsPlay(); ++i) engine.Step();
  Down({300, 700});
  // The finger swings between x 300 and 320, so each move after the first differs from the one
  // before. The first repeats the press point and is no movement. At one step a move, 200 tries
  // are ample to reach 100.
  for (int i = 0; board->NowWornIndex() == 0 && i < 200; ++i) MoveTo({300.0f + (i % 2) * 20, 700});
  EXPECT_EQ(board->NowWornIndex(), 1);
  Up({300, 700});
  // The next board accepts rubbing only after the change-over, so its weight is read once play is
  // on again.
  for (int i = 0; i < 300 && !board->IsPlay(); ++i) engine.Step();
  EXPECT_EQ(board->CurWornBoardWeight(), preset);
}

// ------------------------------------------------------------------ the mirror and the wall

TEST_F(DragTest, MirrorPieceDroppedOffTargetKeepsShrinkingWhileAnotherIsPickedUp) {
  Load({kMirror});
  FixMirror* mirror = Task<FixMirror>("FixMirror");
  Tap(mirror->GetNode());
  for (int i = 0; i < 300 && !mirror->IsPlay(); ++i) engine.Step();
  Seconds(1.2);
  hf::Node* tray = mirror->dragMirrorParent.Get();
  auto* a = tray->GetChild(1)->GetComponent<MirrorDragController>();
  auto* b = tray->GetChild(2)->GetComponent<MirrorDragController>();
  hf::Vector2 at = ScreenPointOf(a->GetNode());
  Down(at);
  // A small move, enough to start the carry but ending over nothing that would take the piece.
  MoveTo(at + hf::Vector2{0, 40});
  Seconds(0.3);
  EXPECT_NEAR(a->GetNode()->LocalScale().x, 1, 1e-3f);  // grown to full size
  Up(at + hf::Vector2{0, 40});                          // over nothing: back on the tray, shrinking
  // The position is restored at once, while the scale is left to tween back.
  EXPECT_LT(hf::Vector3::Distance(a->GetNode()->Position(), a->DefaultPos()), 1e-4f);
  // Only three frames, so the first piece is still shrinking when the second is pressed.
  Frames(3);
  Down(ScreenPointOf(b->GetNode()));
  Seconds(0.4);
  // Picking up the second piece must not stop or take over the first one's tween; both have to
  // reach their own end size.
  EXPECT_NEAR(a->GetNode()->LocalScale().x, a->DefaultScale().x, 1e-3f);
  EXPECT_NEAR(b->GetNode()->LocalScale().x, 1, 1e-3f);
  Up(ScreenPointOf(b->GetNode()));
}

TEST_F(DragTest, BricksAreOfferedOneAtATimeAndFillAnyFreeGap) {
  Load({kPuzzle});
  Puzzle* puzzle = Task<Puzzle>("Puzzle");
  Tap(puzzle->GetNode());
  Seconds(1.6);
  ASSERT_TRUE(puzzle->IsPlay());
  hf::Node* bricks = puzzle->dragBrickParent.Get();
  hf::Node* gaps = puzzle->fixWall.Get();
  const int n = gaps->ChildCount();
  // Last gap first: any gap takes any brick.
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(bricks->GetChild(i)->ActiveSelf());
    if (i + 1 < n) {
      EXPECT_FALSE(bricks->GetChild(i + 1)->ActiveSelf());
    }
    Frames(2);
    // With three gaps the bricks go to gaps 2, 1 and 0, so a brick tied to the gap of its own
    // index would fail.
    ASSERT_TRUE(Carry(bricks->GetChild(i)->GetComponent<BrickDragController>(), gaps->GetChild(n - 1 - i)));
    // Time for the gap to show its brick and for the next one to be offered, which the following
    // round checks first.
    Seconds(0.3);
    EXPECT_TRUE(gaps->GetChild(n - 1 - i)->GetChild(0)->ActiveSelf());
  }
  EXPECT_TRUE(HasTrace("task Puzzle won"));
}

// ------------------------------------------------------------------ scene checks

/// The faults of the drag tasks, the others being the small level's.
std::vector<std::string> OwnFaults(const std::vector<std::string>& faults) {
  // A fault is kept when its text holds one of the task paths. The break keeps a fault that names
  // two tasks from being listed twice.
  std::vector<std::string> out;
  for (const std::string& f : faults)
    for (const char* task : {"/Brick", "/Classify", "/Board", "/FixMirror", "/Puzzle"})
      if (f.find(task) != std::string::npos) {
        out.push_back(f);
        break;
      }
  return out;
}

TEST_F(DragTest, PrefabsPassTheirSceneChecks) {
  Load({kBrick, kClassify, kBoard});
  // Compared with an empty list rather than tested for emptiness, so a failure prints the faults
  // themselves.
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
  Load({kMirror});
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
  Load({kPuzzle});
  EXPECT_EQ(OwnFaults(Faults()), std::vector<std::string>{});
}

// One deliberate mistake in an otherwise sound scene: `set` is laid over the node at `path`, and
// `fault` is a piece of the message expected for it.
struct BrokenCase : Case {
  Placement placement;
  const char* path;  // in the task prefab, or after "model:" in the model prefab
  hf::Json set;
  const char* fault;
};

using DragBrokenTest = Rows<DragTest, BrokenCase>;

TEST_P(DragBrokenTest, ReportsWhatTheSceneGotWrong) {
  const BrokenCase& c = GetParam();
  Placement p = c.placement;
  // rfind with position 0 can match only at the start, so this asks whether the path begins with
  // "model:".
  bool model = std::string(c.path).rfind("model:", 0) == 0;
  if (!model) p.set = {{c.path, c.set}};
  hf::Json scene = SceneJson({p});
  // Relies on the model being the last node of the scene. The six characters of the prefix are cut
  // off, so "model:Bed/Tile1" becomes "Bed/Tile1".
  if (model) scene["nodes"].back()["set"] = {{std::string(c.path).substr(6), c.set}};
  ExpectOnlyFault(scene, "/" + p.task, c.fault);
}

// The counts in the messages follow from the override: turning SockRight into a Left gives 2 Left
// and 0 Right, renaming ShoeRight's id leaves its partner as 1 Left and 0 Right, and adding Brick4
// makes 4 bricks for 3 gaps.
INSTANTIATE_TEST_SUITE_P(
    Faults, DragBrokenTest,
    ::testing::Values(
        BrokenCase{"KnockCountDisagrees", kBrick, ".", {{"components", {{"Brick", {{"knockTileNum", 4}}}}}},
                   "knockTileNum is 4"},
        BrokenCase{"DragCountDisagrees", kBrick, ".", {{"components", {{"Brick", {{"dragTileNum", 7}}}}}},
                   "dragTileNum is 7"},
        BrokenCase{"BedSlotTooHighForTheRay", kBrick, "model:Bed/Tile1", {{"position", {-0.32, 0.5, 0.1}}},
                   "cannot be reached"},
        BrokenCase{"BedSlotOffTheSlotLayer", kBrick, "model:Bed/Tile1", {{"layer", 0}}, "not on layer 9"},
        BrokenCase{"NewTileColliderOn", kBrick, "NewTiles/NewTile1", {{"components", {{"BoxCollider", {{"enabled", true}}}}}},
                   "must start off"},
        BrokenCase{"PairOfTwoLefts", kClassify, "List/Pair1/SockRight",
                   {{"components", {{"ClassifyDargController", {{"classifyType", "Left"}}}}}}, "2 Left and 0 Right"},
        BrokenCase{"ItemOfAStrayPair", kClassify, "List/Pair2/ShoeRight",
                   {{"components", {{"ClassifyDargController", {{"id", "Boot"}}}}}}, "1 Left and 0 Right"},
        BrokenCase{"MirrorPieceNamedForNoPlace", kMirror, "Tray/ShardB", {{"name", "ShardX"}}, "has no place"},
        BrokenCase{"BoardSlotMissing", kBoard, "model:Slots/Board2", {{"name", "Board9"}}, "no slot named"},
        BrokenCase{"WornBoardWithoutPos", kBoard, "Worn/Worn1/Pos", {{"name", "Spot"}}, "child \"Pos\""},
        BrokenCase{"OneBrickTooMany", kPuzzle, "Bricks",
                   {{"children", {{{"name", "Brick4"}, {"active", false}, {"position", {0.42, -0.5, -0.3}}, {"components", {{{"type", "BrickDragController"},
                                                                                           {"brickParent", "../.."}},
                                                                                          {{"type", "BoxCollider"}}}}}}}},
                   "4 bricks for 3 gaps"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using DragAutoplayTest = Rows<DragTest, std::tuple<std::string, ScreenSize>>;

TEST_P(DragAutoplayTest, WinsThroughThePointer) {
  const auto& [name, screen] = GetParam();
  // Set before loading, so the level starts at this size.
  engine.SetScreenSize(screen.width, screen.height);
  // A name that matches no placement loads nothing here, and the check of the task below then
  // fails.
  for (const Placement* p : {&kBrick, &kClassify, &kBoard, &kMirror, &kPuzzle})
    if (p->task == name) Load({*p});
  LevelStatus* task = Task<LevelStatus>(name);
  ASSERT_TRUE(task);
  ASSERT_TRUE(AutoplayWins(task, 60));
}

// Every task is played at every phone size. The joined name keeps the test names unique, which
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Screens, DragAutoplayTest,
                         ::testing::Combine(::testing::Values("Brick", "Classify", "Board", "FixMirror", "Puzzle"),
                                            PhoneScreens()),
                         [](const auto& info) { return std::get<0>(info.param) + std::get<1>(info.param).Name(); });

}  // namespace
