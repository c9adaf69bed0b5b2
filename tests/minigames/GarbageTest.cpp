// The garbage sweep through the real pointer path, in the small level with the
// real Garbage prefab: the queue of quick taps, the flight into the bin, the
// taps that do nothing, the win, the done looks, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/garbage/Garbage.h"
#include "game/minigames/garbage/GarbagePlayer.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// On the floor in the middle of the room, its front toward the room camera.
const Placement kGarbage{"Garbage", "", {1.0f, 0, 0}, {0, 90, 0}};

// Loading, starting and tapping are separate steps here: LoadTask() has to come first, and Start()
// before any tap on a piece is meant to count, because the pieces' colliders stay off through the
// intro. Time only passes while frames are run, so the waits in these tests decide exactly which
// moment of a fetch is looked at.
class GarbageTest : public FamilyTest<Garbage> {
 protected:
  GarbageTest() : FamilyTest(kGarbage, "Garbage") {}
  /// Taps the task and waits out the intro.
  void Start() {
    Tap(task->GetNode());
    // The pieces are still locked at 0.9 s and open by 1.1 s, as
    // PiecesCannotBeTappedUntilTheIntroEnds checks, so a shorter wait would lose the first taps.
    Seconds(1.1);
    ASSERT_TRUE(task->IsPlay());
  }
  hf::Node* Piece(const std::string& name) { return task->allGarbage->Find(name); }
  hf::Node* Hand() { return game->RightHand(); }

  /// Runs frames until every piece named has left its place, noting the order they left in.
  std::vector<std::string> ReachOrder(const std::vector<std::string>& names, double seconds) {
    std::map<std::string, hf::Vector3> start;
    // Taken before the first frame runs, so leaving means having moved more than 0.001 from here.
    for (const std::string& n : names) start[n] = Piece(n)->Position();
    std::vector<std::string> order;
    // Stops as soon as all have left, or after the frame limit (3 s gives 180 frames). On a
    // timeout the list comes back short, so the caller's comparison fails instead of hanging.
    for (int f = 0; f < static_cast<int>(seconds * 60) && order.size() < names.size(); ++f) {
      engine.Step();
      // Two pieces that leave in the same frame are noted in the order of `names`.
      for (const std::string& n : names)
        if (std::find(order.begin(), order.end(), n) == order.end() &&
            hf::Vector3::Distance(Piece(n)->Position(), start[n]) > 0.001f)
          order.push_back(n);
    }
    return order;
  }
};

// Cuts the prefab down to its first piece before it is loaded. The first fetch is then also the
// last, so the win can be timed from a single tap.
void KeepOnePiece(hf::Json& prefab) {
  hf::Json& pieces = MiniGameTest::NodeAt(prefab, "Garbage")["children"];
  pieces = hf::Json::array({pieces[0]});
}

// ------------------------------------------------------------------ the queue

struct OrderCase : Case {
  // Piece names in tap order. There must be at least one and none twice: a repeated tap queues
  // nothing, and the test expects one waiting entry for each name after the first.
  std::vector<std::string> taps;
};

using GarbageQueueTest = Rows<GarbageTest, OrderCase>;

TEST_P(GarbageQueueTest, QuickTapsAreFetchedInTapOrder) {
  LoadTask();
  Start();
  // No wait between the taps, so the later ones arrive while the hand is busy with the first. Four
  // taps should leave 4 - 1 = 3 in the queue.
  for (const std::string& n : GetParam().taps) Tap(Piece(n));
  // Everything after the first waits in the queue, its collider already off.
  EXPECT_EQ(task->HandleGarbage().size(), GetParam().taps.size() - 1);
  for (const std::string& n : GetParam().taps) EXPECT_FALSE(Piece(n)->GetComponent<hf::Collider>()->Enabled()) << n;
  EXPECT_EQ(ReachOrder(GetParam().taps, 3), GetParam().taps);
  EXPECT_TRUE(task->HandleGarbage().empty());
  // The prefab holds seven pieces, and the count drops when the hand reaches one, not when it
  // lands. ReachOrder() returns in the frame the last piece starts to move, and with three taps
  // the count is already 7 - 3 = 4.
  EXPECT_EQ(task->KnockGarbageNum(), 7 - static_cast<int>(GetParam().taps.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GarbageQueueTest,
    ::testing::Values(OrderCase{"NearToFar", {"SodaCan", "PaperBall1", "Bottle"}},
                      OrderCase{"FarToNear", {"PaperBall3", "PaperBall2", "SodaCan"}},
                      OrderCase{"Crossing", {"Carton", "BananaPeel", "PaperBall1", "PaperBall3"}}),
    CaseName());

TEST_F(GarbageTest, EachNewFetchCutsTheHandsWayBackShort) {
  LoadTask();
  Start();
  const hf::Vector3 rest = Hand()->LocalPosition();
  Tap(Piece("SodaCan"));
  Seconds(0.45);  // reached at 0.35 s, on its way back
  hf::Node* ball = Piece("PaperBall3");
  // Where the hand itself has to be when it reaches the piece: the hand stops short of it by
  // `offset`.
  const hf::Vector3 target = ball->Position() - task->offset;
  Tap(ball);
  // Heading straight to the second piece, never back at rest in between.
  double nearestRest = 1e9, nearestTarget = 1e9;
  // `target + offset` is the place the ball started from, so the loop ends in the frame the ball
  // is picked up. The way home afterwards is left out, as it would bring nearestRest down to zero.
  for (int f = 0; f < 60 && hf::Vector3::Distance(ball->Position(), target + task->offset) < 1e-4f; ++f) {
    engine.Step();
    nearestRest = std::min<double>(nearestRest, hf::Vector3::Distance(Hand()->LocalPosition(), rest));
    nearestTarget = std::min<double>(nearestTarget, hf::Vector3::Distance(Hand()->Position(), target));
  }
  // A hand that first went home and then set out again would pass through its rest position and
  // fail here.
  EXPECT_GT(nearestRest, 0.05);
  EXPECT_LT(nearestTarget, 0.01);
  // With nothing left in the queue the hand does go all the way back.
  Seconds(1);
  EXPECT_LT(hf::Vector3::Distance(Hand()->LocalPosition(), rest), 0.001f);
}

TEST_F(GarbageTest, APieceTappedTwiceIsFetchedOnce) {
  LoadTask();
  Start();
  Tap(Piece("SodaCan"));
  Tap(Piece("SodaCan"));
  Tap(Piece("SodaCan"));
  // The first tap starts the fetch directly and the other two must leave no entry behind, so in
  // the end only one piece is gone: 7 - 1 = 6.
  EXPECT_TRUE(task->HandleGarbage().empty());
  Seconds(2);
  EXPECT_EQ(task->KnockGarbageNum(), 6);
}

// ------------------------------------------------------------------ taps that do nothing

struct IdleTapCase : Case {
  // Chooses the wait before the tap: 0.5 s falls inside the intro, 1.1 s just after it.
  bool beforeIntroEnds;
  const char* target;  // a node path from the task, or "stray" for rubbish that is not the task's
};

using GarbageIdleTapTest = Rows<GarbageTest, IdleTapCase>;

TEST_P(GarbageIdleTapTest, QueuesNothing) {
  LoadTask();
  hf::Node* target = nullptr;
  if (std::string(GetParam().target) == "stray") {
    // Rubbish lying in the room that belongs to nobody's task, right beside the task's own.
    target = engine.CreateNode("Stray");
    // The same tag the task's own pieces carry, so the tag alone must not be enough for a tap to
    // count.
    target->SetTag("Garbage");
    auto* box = target->AddComponent<hf::BoxCollider>();
    box->size = {0.2f, 0.2f, 0.2f};
    target->SetPosition(task->GetNode()->TransformPoint({0.3f, 0.1f, -0.6f}));
  } else {
    target = task->GetNode()->Find(GetParam().target);
    ASSERT_TRUE(target);
  }
  Tap(task->GetNode());
  if (!GetParam().beforeIntroEnds) Seconds(1.1);
  else Seconds(0.5);
  // Aims through colliders switched on for the tap, as the task's own would be.
  for (auto* c : target->GetComponents<hf::Collider>()) c->SetEnabled(true);
  // Compared in local space, so movement of whatever carries the hand does not count as a reach.
  const hf::Vector3 before = Hand()->LocalPosition();
  Tap(target);
  // Longer than the 0.35 s the hand needs to reach a piece, so a tap that was wrongly accepted
  // would show as a lower count by now.
  Seconds(0.5);
  EXPECT_FALSE(task->IsMove());
  EXPECT_EQ(task->KnockGarbageNum(), 7);
  EXPECT_LT(hf::Vector3::Distance(Hand()->LocalPosition(), before), 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Taps, GarbageIdleTapTest,
                         ::testing::Values(IdleTapCase{"DuringTheIntro", true, "Garbage/SodaCan"},
                                           IdleTapCase{"OnTheBin", false, "Bin/Lid"},
                                           IdleTapCase{"OnAnotherTasksRubbish", false, "stray"}),
                         CaseName());

TEST_F(GarbageTest, PiecesCannotBeTappedUntilTheIntroEnds) {
  LoadTask();
  Tap(task->GetNode());
  // Together with the 0.2 s below this brackets the moment of unlocking between 0.9 s and 1.1 s
  // after the tap.
  Seconds(0.9);
  for (int i = 0; i < task->allGarbage->ChildCount(); ++i)
    EXPECT_FALSE(task->allGarbage->GetChild(i)->GetComponent<hf::Collider>()->Enabled());
  Seconds(0.2);
  for (int i = 0; i < task->allGarbage->ChildCount(); ++i)
    EXPECT_TRUE(task->allGarbage->GetChild(i)->GetComponent<hf::Collider>()->Enabled());
}

// ------------------------------------------------------------------ the flight

struct FlightCase : Case {
  hf::Vector3 start, end;
};

// FlightPath() is static and works on plain positions, so these cases need no level and no engine.
class GarbageFlightPathTest : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GarbageFlightPathTest, EndsAtTheBinAndPeaksAboveTheMidpoint) {
  const FlightCase& c = GetParam();
  std::vector<hf::Vector3> path = GarbageSweep::FlightPath(c.start, c.end, 10);
  ASSERT_EQ(path.size(), 10u);
  EXPECT_EQ(path.back(), c.end);
  hf::Vector3 mid = (c.start + c.end) * 0.5f;
  // Index 4 is the fifth of ten points, 5/10 of the way, just as index 9 is 10/10 and equals the
  // end. From {0, 0, 0} to {1, 0.4, 0.5} the midpoint is {0.5, 0.2, 0.25}, so the height expected
  // here is 0.2 + 1.125 = 1.325.
  EXPECT_NEAR(path[4].x, mid.x, 1e-5f);
  EXPECT_NEAR(path[4].y, mid.y + 1.125f, 1e-5f);
  EXPECT_NEAR(path[4].z, mid.z, 1e-5f);
}

// The starts lie below and above the bin's height of 0.4, to show that the rise is measured from
// the midpoint and not from either end.
INSTANTIATE_TEST_SUITE_P(Starts, GarbageFlightPathTest,
                         ::testing::Values(FlightCase{"OnTheFloor", {0, 0, 0}, {1, 0.4f, 0.5f}},
                                           FlightCase{"AboveTheBin", {0.2f, 1.5f, -0.3f}, {1, 0.4f, 0.5f}},
                                           FlightCase{"BelowTheFloor", {-1, -0.5f, 2}, {1, 0.4f, 0.5f}}),
                         CaseName());

TEST_F(GarbageTest, ThrownPieceLandsInTheBinShrunkAway) {
  LoadTask();
  Start();
  hf::Node* can = Piece("SodaCan");
  const hf::Vector3 bin = task->refusePos->Position();
  const float size = can->LocalScale().x;
  Tap(can);
  // 0.35 s for the hand to reach the can, then 0.45 s of flight.
  Seconds(0.35 + 0.45);
  // Nearly halfway through the flight: high above both ends, still full size.
  EXPECT_GT(can->Position().y, bin.y + 0.5f);
  EXPECT_NEAR(can->LocalScale().x, size, 0.05f * size);
  // Now 1.1 s after the reach, by which time the flight has to be over.
  Seconds(0.65);
  EXPECT_LT(hf::Vector3::Distance(can->Position(), bin), 1e-4f);
  EXPECT_NEAR(can->LocalScale().x, 0, 1e-4f);
}

// ------------------------------------------------------------------ the win

TEST_F(GarbageTest, WinComesWhenTheHandReachesTheLastPiece) {
  LoadTask(WithPrefab(KeepOnePiece));
  Start();
  Tap(task->allGarbage->GetChild(0));
  // The hand arrives at 0.35 s, so the checks at 0.3 s and 0.4 s sit on either side of it. The
  // piece is still in the air at 0.4 s, which shows that the win does not wait for the landing.
  Seconds(0.3);
  EXPECT_FALSE(HasTrace("task Garbage won"));
  Seconds(0.1);
  EXPECT_TRUE(HasTrace("task Garbage won"));
  // The whole stored string is compared, so a renamed, added or reordered field fails here.
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelGarbage_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_EQ(Find("/LevelBase/Level/Garbage/DonePosition")->ChildCount(), 1);
}

TEST_F(GarbageTest, ClearingEveryPieceWinsOnceAndTheDoneTaskStaysDoneOnReload) {
  LoadTask();
  Start();
  for (int i = 0; i < task->allGarbage->ChildCount(); ++i) Tap(task->allGarbage->GetChild(i));
  Seconds(4);
  // Compares the full list, so a second "won" would fail as well.
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Garbage start", "task Garbage won"}));
  EXPECT_EQ(game->CurLevelGameCount(), 0);
  // Keeps the lines of the first run apart from what the reload writes.
  trace.clear();
  Reload();
}

TEST_F(GarbageTest, PlaysWithoutABinLid) {
  // The lid may be missing, unlike refusePos, whose absence the scene checks report.
  LoadTask(WithPrefab([](hf::Json& prefab) { prefab["components"][0]["refuseBin"] = nullptr; }));
  Start();
  for (int i = 0; i < task->allGarbage->ChildCount(); ++i) Tap(task->allGarbage->GetChild(i));
  Seconds(4);
  EXPECT_TRUE(HasTrace("task Garbage won"));
}

TEST_F(GarbageTest, BinLidOpensWhenPlayStarts) {
  LoadTask();
  Tap(task->GetNode());
  // Still within the intro: the lid is fully open before the pieces can be tapped.
  Seconds(0.6);
  EXPECT_NEAR(hf::Quaternion::Angle(task->refuseBin->LocalRotation(), hf::Quaternion::Euler({0, 0, 100})), 0, 0.5f);
}

// ------------------------------------------------------------------ skipping

TEST_F(GarbageTest, SkipMidFlightEndsTheTaskDoneAndStopsTheQueue) {
  LoadTask();
  Start();
  Tap(Piece("SodaCan"));
  Tap(Piece("Bottle"));
  // The can was reached at 0.35 s and is in the air, with the bottle next in the queue.
  Seconds(0.5);
  BaseAction::SkipGame("Garbage");
  EXPECT_FALSE(task->GetNode()->ActiveSelf());
  // Long enough for the bottle to be fetched if the queue were still running.
  Seconds(3);
  EXPECT_EQ(TraceOf("task"),
            (std::vector<std::string>{"task Garbage start", "task Garbage skipped", "task Garbage done"}));
  // A skipped task is stored like a won one, though its trace never says "won".
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelGarbage_0"));
  EXPECT_EQ(task->KnockGarbageNum(), 6);  // the bottle was never reached
  trace.clear();
  Reload();
}

// ------------------------------------------------------------------ scene checks

TEST_F(GarbageTest, PrefabPassesItsSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using GarbageBrokenTest = Rows<GarbageTest, BrokenPrefab>;

TEST_P(GarbageBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

// Returns a reference into the prefab, so the edits below change what gets loaded. They rely on
// the collider being the piece's first component.
hf::Json& FirstPiece(hf::Json& task) { return MiniGameTest::NodeAt(task, "Garbage")["children"][0]; }

INSTANTIATE_TEST_SUITE_P(
    Faults, GarbageBrokenTest,
    ::testing::Values(
        BrokenPrefab{"PieceUntagged", [](hf::Json& t) { FirstPiece(t).erase("tag"); }, "tagged \"Garbage\""},
        BrokenPrefab{"PieceWithoutCollider", [](hf::Json& t) { FirstPiece(t).erase("components"); }, "needs a collider"},
        BrokenPrefab{"PieceColliderOn", [](hf::Json& t) { FirstPiece(t)["components"][0]["enabled"] = true; },
                   "start disabled"},
        BrokenPrefab{"PieceHidden", [](hf::Json& t) { FirstPiece(t)["active"] = false; }, "never be tapped"},
        BrokenPrefab{"NoRubbish", [](hf::Json& t) { MiniGameTest::NodeAt(t, "Garbage").erase("children"); },
                   "holds no rubbish"},
        BrokenPrefab{"NoRefusePos", [](hf::Json& t) { t["components"][0]["refusePos"] = nullptr; },
                   "refusePos is not set"}),
    CaseName());

// ------------------------------------------------------------------ autoplay

using GarbageAutoplayTest = AtScreenSize<GarbageTest>;

TEST_P(GarbageAutoplayTest, ClearsEveryPieceByTapping) {
  LoadTask();
  ASSERT_TRUE(AutoplayWins(task, 20));
  // A skipped task can end with pieces left over, so zero shows that they were really cleared.
  EXPECT_EQ(task->KnockGarbageNum(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, GarbageAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
