// The garbage with pests in the small level with the real Garbage2 prefab: the
// pizza-before-newspaper rule decided when the hand reaches the newspaper, the
// loss that stays a loss when every piece was already queued, the escape of the
// cockroaches, the scene checks and the autoplay.

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/garbage/CockroachController.h"
#include "game/minigames/garbage/Garbage2.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// Plays the garbage task by tapping its pieces, then reads the outcome from places that must
// agree: the trace lines, the saved key, the level's game count and the child under DonePosition.
// The play tests load the task, sometimes from an edited prefab, tap it to start, and only then
// tap pieces and let time run before looking. Pieces are found by name among the current children
// of allGarbage. One test needs no task and drives a CockroachController alone in a bare engine.
const Placement kPests{"Garbage2", "", {1.0f, 0, 0}, {0, 90, 0}};

class GarbagePestsTest : public FamilyTest<Garbage2> {
 protected:
  GarbagePestsTest() : FamilyTest(kPests, "Garbage2") {}
  // The first tap only starts the task, so pieces are tapped after the wait, once play is on.
  // ASSERT_TRUE returns from the function it stands in, so this helper must return void.
  void Start() {
    Tap(task->GetNode());
    Seconds(1.1);
    ASSERT_TRUE(task->IsPlay());
  }
  hf::Node* Piece(const std::string& name) { return task->allGarbage->Find(name); }
  // Copies names rather than nodes, so a caller can loop over the list while thrown pieces leave
  // allGarbage.
  std::vector<std::string> AllPieces() {
    std::vector<std::string> names;
    for (int i = 0; i < task->allGarbage->ChildCount(); ++i) names.push_back(task->allGarbage->GetChild(i)->Name());
    return names;
  }
  std::vector<hf::Node*> Roaches() {
    std::vector<hf::Node*> out;
    for (int i = 0; i < task->cockroaches->ChildCount(); ++i) out.push_back(task->cockroaches->GetChild(i));
    return out;
  }
};

// ------------------------------------------------------------------ the order rule

struct OrderCase : Case {
  std::vector<std::string> taps;  // "*" stands for every other piece, in child order
  double pause;                   // seconds between taps; 0 taps a frame apart
  bool lost;
};

using GarbagePestsOrderTest = Rows<GarbagePestsTest, OrderCase>;

TEST_P(GarbagePestsOrderTest, NewspaperReachedBeforeThePizzaLoses) {
  LoadTask();
  Start();
  std::vector<std::string> taps;
  for (const std::string& t : GetParam().taps) {
    if (t != "*") {
      taps.push_back(t);
      continue;
    }
    // The star leaves out the pizza and the newspaper, so each row alone decides where those two
    // stand in the queue. A row of "*", "Newspaper", "Pizza" taps all the others first, then these
    // two in that order.
    for (const std::string& n : AllPieces())
      if (n != "Pizza" && n != "Newspaper") taps.push_back(n);
  }
  for (const std::string& n : taps) {
    Tap(Piece(n));
    if (GetParam().pause > 0) Seconds(GetParam().pause);
  }
  // Long enough for a queue built by taps a frame apart to be worked off after the last tap.
  Seconds(6);
  const bool lost = GetParam().lost;
  // Comparing the whole list allows exactly one ending: a win traced after the loss, or a second
  // loss, would fail here.
  EXPECT_EQ(TraceOf("task"), (std::vector<std::string>{"task Garbage2 start", lost ? "task Garbage2 lost" : "task Garbage2 won"}));
  // A lost task stays lost, though the queue ran on to the last piece.
  EXPECT_EQ(hf::Prefs::HasKey("MiniLevelGarbage2_0"), !lost);
  EXPECT_EQ(game->CurLevelGameCount(), lost ? 1 : 0);
  EXPECT_EQ(Find("/LevelBase/Level/Garbage2/DonePosition")->ChildCount(), lost ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GarbagePestsOrderTest,
    ::testing::Values(OrderCase{"PizzaThenNewspaper", {"Pizza", "Newspaper", "*"}, 1.5, false},
                      OrderCase{"PizzaThenNewspaperQuickly", {"Pizza", "Newspaper", "*"}, 0, false},
                      OrderCase{"OthersThenPizzaThenNewspaper", {"*", "Pizza", "Newspaper"}, 0, false},
                      OrderCase{"NewspaperFirst", {"Newspaper"}, 1.5, true},
                      OrderCase{"NewspaperThenPizzaQuickly", {"Newspaper", "Pizza"}, 0, true},
                      OrderCase{"EveryPieceQueuedNewspaperFirst", {"Newspaper", "*", "Pizza"}, 0, true},
                      OrderCase{"EveryPieceQueuedNewspaperBeforePizza", {"*", "Newspaper", "Pizza"}, 0, true}),
    CaseName());

TEST_F(GarbagePestsTest, PestsRunTheBaseSlidesToppingsFallAndTapsStop) {
  LoadTask();
  Start();
  // Child 0 of the pizza is its base, which slides; the children from 1 on are the toppings, which
  // fall. The loops below rely on that order.
  hf::Node* base = task->pizza->GetChild(0);
  std::vector<hf::Vector3> starts;
  // World positions, because the cockroaches get a new parent during the escape. They are matched
  // by index later, so their child order must stay the same.
  for (hf::Node* r : Roaches()) starts.push_back(r->Position());
  const float toppingY = task->pizza->GetChild(1)->Position().y;
  Tap(Piece("Newspaper"));
  Seconds(0.36);  // the hand has reached it
  EXPECT_FALSE(task->IsPlay());
  // Off the newspaper, which flies on to the bin without them.
  EXPECT_EQ(task->cockroaches->Parent(), task->allGarbage.Get());
  for (int i = 1; i < task->pizza->ChildCount(); ++i)
    EXPECT_FALSE(task->pizza->GetChild(i)->GetComponent<hf::Rigidbody>()->isKinematic);
  Seconds(0.3);
  EXPECT_LT(hf::Vector3::Distance(base->LocalPosition(), Garbage2::kBaseSlidPosition), 1e-4f);
  EXPECT_NEAR(hf::Quaternion::Angle(base->LocalRotation(), hf::Quaternion::Euler(Garbage2::kBaseSlidRotation)), 0, 0.1f);
  Seconds(0.5);
  size_t i = 0;
  for (hf::Node* r : Roaches()) {
    EXPECT_TRUE(r->ActiveSelf());
    EXPECT_GT(hf::Vector3::Distance(r->Position(), starts[i++]), 0.1f) << r->Name();
  }
  EXPECT_LT(task->pizza->GetChild(1)->Position().y, toppingY);
  Seconds(1);
  for (hf::Node* r : Roaches()) EXPECT_FALSE(r->ActiveSelf()) << r->Name();
  // Later taps are ignored.
  Tap(Piece("SodaCan"));
  Seconds(0.5);
  // A collider still on is the sign that the tap did not take the piece.
  EXPECT_TRUE(Piece("SodaCan")->GetComponent<hf::Collider>()->Enabled());
  EXPECT_TRUE(HasTrace("task Garbage2 lost"));
}

TEST(CockroachControllerTest, WalksItsPathFacingForwardAndIsGoneAtTheEnd) {
  hf::Engine engine;
  hf::Node* parent = engine.CreateNode("Parent");
  // Off the origin on purpose: the path points are local to the parent, and a walk in world space
  // would show up as a local x near -5.
  parent->SetPosition({5, 0, 0});
  hf::Node* roach = parent->CreateChild("Roach");
  auto* c = roach->AddComponent<CockroachController>();
  c->movePos = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  c->Move();
  // The path is 2 long and takes 90 frames. The expected value fits a quadratic ease-out: 1 -
  // (5/6)^2 = 0.306, times 2 gives 0.61.
  engine.RunFrames(15);
  // A sixth of the time, eased out: 0.61 along, on the first straight, facing +Z.
  EXPECT_NEAR(roach->LocalPosition().x, 0, 0.02f);
  EXPECT_NEAR(roach->LocalPosition().z, 0.61f, 0.05f);
  EXPECT_GT(hf::Vector3::Dot(roach->Forward(), {0, 0, 1}), 0.95f);
  // Frame 66 of 90: 1 - (24/90)^2 = 0.93, or 1.86 along, so it is past the corner at 1 and on the
  // second straight, facing +X.
  engine.RunFrames(51);
  EXPECT_GT(hf::Vector3::Dot(roach->Forward(), {1, 0, 0}), 0.95f);
  EXPECT_TRUE(roach->ActiveSelf());
  // Frame 96, past the end of the walk.
  engine.RunFrames(30);
  EXPECT_FALSE(roach->ActiveSelf());
  EXPECT_LT(hf::Vector3::Distance(roach->LocalPosition(), {1, 0, 1}), 1e-4f);
}

TEST_F(GarbagePestsTest, WithoutANewspaperItNeverLoses) {
  LoadTask(WithPrefab([](hf::Json& prefab) {
    hf::Json& pieces = NodeAt(prefab, "Garbage")["children"];
    for (auto it = pieces.begin(); it != pieces.end(); ++it)
      if ((*it)["name"] == "Newspaper") {
        // Erasing invalidates the iterator, so the loop must stop at once.
        pieces.erase(it);
        break;
      }
    // The cockroaches sit below the newspaper in the prefab, so the reference to them has to go
    // with it.
    prefab["components"][0]["cockroaches"] = nullptr;
  }));
  Start();
  Tap(Piece("SodaCan"));
  Tap(Piece("PaperBall2"));
  // May tap the first two pieces again; repeated taps must not keep the win from coming.
  for (const std::string& n : AllPieces()) Tap(Piece(n));
  Seconds(5);
  EXPECT_TRUE(HasTrace("task Garbage2 won"));
}

TEST_F(GarbagePestsTest, SkipAfterTheLossChangesNothing) {
  LoadTask();
  Start();
  Tap(Piece("Newspaper"));
  Seconds(1);
  ASSERT_TRUE(HasTrace("task Garbage2 lost"));
  BaseAction::SkipGame("Garbage2");
  EXPECT_FALSE(HasTrace("task Garbage2 skipped"));
  EXPECT_FALSE(hf::Prefs::HasKey("MiniLevelGarbage2_0"));
}

// ------------------------------------------------------------------ scene checks

TEST_F(GarbagePestsTest, PrefabPassesItsSceneChecks) {
  LoadTask();
  EXPECT_EQ(OwnFaults(), std::vector<std::string>{});
}

using GarbagePestsBrokenTest = Rows<GarbagePestsTest, BrokenPrefab>;

TEST_P(GarbagePestsBrokenTest, ReportsWhatTheSceneGotWrong) { ExpectReported(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Faults, GarbagePestsBrokenTest,
    ::testing::Values(
        BrokenPrefab{"NoBin", [](hf::Json& t) { t["components"][0]["refuseBin"] = nullptr; }, "refuseBin is not set"},
        BrokenPrefab{"ToppingNotKinematic",
                   [](hf::Json& t) {
                     // Toppings must start kinematic so that they rest on the pizza until the loss
                     // releases them.
                     MiniGameTest::NodeAt(t, "Garbage/Pizza/Topping1")["components"][0]["isKinematic"] = false;
                   },
                   "start kinematic"},
        BrokenPrefab{"PizzaNotAPiece", [](hf::Json& t) { t["components"][0]["pizza"] = "Garbage/SodaCan"; }, "named \"Pizza\""},
        BrokenPrefab{"RoachWithoutPath",
                   [](hf::Json& t) {
                     MiniGameTest::NodeAt(t, "Garbage/Newspaper/Cockroaches/Cockroach1")["components"][0]["movePos"] =
                         hf::Json::array();
                   },
                   "movePos needs at least one point"},
        BrokenPrefab{"RoachesWithoutGrandparent", [](hf::Json& t) { t["components"][0]["cockroaches"] = "Ground"; },
                   "grandparent inside the task"}),
    CaseName());

TEST_F(GarbagePestsTest, MissingBinIsAFaultNotACrash) {
  LoadTask(WithPrefab([](hf::Json& prefab) { prefab["components"][0]["refuseBin"] = nullptr; }));
  Start();
  Tap(Piece("Pizza"));
  Seconds(1.5);
  // The pizza still counts as thrown for the order rule, though there is no bin to aim at.
  EXPECT_TRUE(task->IsPizza());
}

// ------------------------------------------------------------------ autoplay

using GarbagePestsAutoplayTest = AtScreenSize<GarbagePestsTest>;

TEST_P(GarbagePestsAutoplayTest, ThrowsThePizzaFirstAndWins) {
  LoadTask();
  // Autoplay is bound by the same order rule, so it can win only by taking the pizza before the
  // newspaper.
  ASSERT_TRUE(AutoplayWins(task, 20));
  EXPECT_FALSE(HasTrace("task Garbage2 lost"));
}

INSTANTIATE_TEST_SUITE_P(Screens, GarbagePestsAutoplayTest, PhoneScreens(), ScreenName());

}  // namespace
