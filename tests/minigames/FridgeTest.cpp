// The fridge organiser through the real pointer path, in the small level with
// the real FridgeTwoDoor prefabs: one item per slot entry, slot heights, reset
// mode, the empty item box, selection and dragging of the list, the boxes,
// the win, the skip and the scene checks.
//
// FridgeTwoDoor: Box1 slots of 2, 2, 2; Box2 of 3, 3, 3; Box3 of 3, 2, 3; Box4 of
// 2, 3, 2. The list: Milk (3, height 2), Yogurt (4, height 1), Juice (2, height 2),
// Soda (3, height 1).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/BaseAction.h"
#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/fridge/FridgeBox.h"
#include "game/minigames/fridge/FridgeItem.h"
#include "game/minigames/fridge/FridgeItemList.h"
#include "game/minigames/fridge/FridgeItemParent.h"
#include "game/minigames/fridge/FridgeLocation.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

constexpr const char* kFridge = "FridgeTwoDoor";
constexpr const char* kList = "CameraPoint/ListAnchor/ItemList/List";
const hf::Vector3 kAt{3.4f, 0, 0};
const hf::Vector3 kTurn{0, 90, 0};

class FridgeTest : public MiniGameTest {
 public:
  using MiniGameTest::Click;
  using MiniGameTest::Frames;
  using MiniGameTest::Seconds;
  using MiniGameTest::Tap;

  void LoadFridge(hf::Json taskNode = nullptr) {
    Load({{kFridge, std::string(kFridge) + "Model", kAt, kTurn, std::move(taskNode)}});
    fridge = Task<Fridge>(kFridge);
    ASSERT_TRUE(fridge);
  }
  /// Taps the fridge and waits for the doors and the list.
  void Start() {
    Tap(fridge->GetNode());
    Seconds(1.5);
    ASSERT_TRUE(fridge->IsPlay());
  }
  FridgeBox* Box(int i) {
    hf::Node* n = Find(std::string("/") + kFridge + "Model/Boxes/Box" + std::to_string(i));
    return n ? n->GetComponent<FridgeBox>() : nullptr;
  }
  FridgeLocation* Slot(int box, int slot) {
    hf::Node* n = Box(box)->GetNode()->GetChild(slot - 1);
    return n ? n->GetComponent<FridgeLocation>() : nullptr;
  }
  FridgeItemParent* Crate(const std::string& name) {
    hf::Node* n = Find(std::string("/LevelBase/Level/") + kFridge + "/CameraPoint/ListAnchor/ItemList/List/" + name);
    return n ? n->GetComponent<FridgeItemParent>() : nullptr;
  }
  void Open(int box) {
    Tap(Box(box)->GetNode());
    Seconds(0.5);
    ASSERT_TRUE(Box(box)->IsOpen());
  }
  void Select(const std::string& name) {
    Tap(Crate(name)->GetNode());
    Seconds(0.3);
  }
  /// One press on a slot (each press places at most one item).
  void Press(FridgeLocation* slot) { Tap(ScreenPointOf(slot->GetNode())); }
  int Items(FridgeLocation* slot) { return slot->GetNode()->ChildCount(); }
  float AnchoredX(hf::Button* b) { return hf::RectTransform::Of(b->GetNode())->AnchoredPosition().x; }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& t : TraceOf(line.substr(0, line.find(' '))))
      n += t == line;
    return n;
  }

  Fridge* fridge = nullptr;
};

// ------------------------------------------------------------------ placing

struct PathCase : Case {
  std::vector<int> path;      // the slot of Box2 under the finger, one frame each
  std::vector<int> expected;  // items in slots 1, 2, 3 afterwards
};

using FridgePathTest = Rows<FridgeTest, PathCase>;

TEST_P(FridgePathTest, OneItemPerSlotEntryWhileThePointerIsDown) {
  LoadFridge();
  Start();
  Open(2);
  Select("Yogurt");
  const std::vector<int>& path = GetParam().path;
  Down(ScreenPointOf(Slot(2, path[0])->GetNode()));
  for (size_t i = 1; i < path.size(); ++i) MoveTo(ScreenPointOf(Slot(2, path[i])->GetNode()));
  Up(ScreenPointOf(Slot(2, path.back())->GetNode()));
  std::vector<int> got{Items(Slot(2, 1)), Items(Slot(2, 2)), Items(Slot(2, 3))};
  EXPECT_EQ(got, GetParam().expected);
  int placed = got[0] + got[1] + got[2];
  EXPECT_EQ(Box(2)->CurBoxItemNum(), placed);
  EXPECT_EQ(Crate("Yogurt")->ItemCount(), 4 - placed);
  EXPECT_EQ(fridge->List()->LevelItemCount(), 12 - placed);
  EXPECT_EQ(Count("event OnHandleFridgeItemCount -1"), placed);
}

INSTANTIATE_TEST_SUITE_P(Paths, FridgePathTest,
                         ::testing::Values(PathCase{"HeldStill", {1, 1, 1, 1, 1, 1}, {1, 0, 0}},
                                           PathCase{"AcrossThree", {1, 2, 3}, {1, 1, 1}},
                                           PathCase{"BackToTheFirst", {1, 2, 1}, {2, 1, 0}},
                                           PathCase{"ToAndFro", {1, 2, 1, 2}, {2, 2, 0}}),
                         CaseName());

struct HeightCase {
  const char* itemBox;
  int presses;
  std::vector<float> stackedAt;  // local heights of the items in the slot
  bool colliderOn;  // a full slot still answers the pointer, to refuse what does not fit
  friend std::ostream& operator<<(std::ostream& os, const HeightCase& c) { return os << c.itemBox; }
};

using FridgeHeightTest = Rows<FridgeTest, HeightCase>;

TEST_P(FridgeHeightTest, SlotOfThreeTakesItemsWhileTheyFit) {
  const HeightCase& c = GetParam();
  LoadFridge();
  Start();
  Open(2);
  Select(c.itemBox);
  FridgeLocation* slot = Slot(2, 1);
  for (int i = 0; i < c.presses; ++i) Press(slot);
  Seconds(0.5);
  ASSERT_EQ(Items(slot), static_cast<int>(c.stackedAt.size()));
  for (size_t i = 0; i < c.stackedAt.size(); ++i) {
    hf::Node* item = slot->GetNode()->GetChild(static_cast<int>(i));
    EXPECT_NEAR(item->LocalPosition().y, c.stackedAt[i], 1e-4f) << i;
    EXPECT_NEAR(item->LocalScale().x, 1, 1e-4f);
  }
  EXPECT_EQ(slot->Coll()->Enabled(), c.colliderOn);
  EXPECT_EQ(slot->CurRemainingHeight(), 3 - static_cast<int>(c.stackedAt.size()) * Crate(c.itemBox)->Height());
}

INSTANTIATE_TEST_SUITE_P(Heights, FridgeHeightTest,
                         ::testing::Values(HeightCase{"Yogurt", 4, {0, 0.3f, 0.6f}, true},
                                           HeightCase{"Milk", 3, {0}, true}),
                         [](const auto& info) { return std::string(info.param.itemBox); });

TEST_F(FridgeTest, ItemBoxOfRadiusOtherThanOneNeverGivesItems) {
  hf::Json task = PrefabJson(kFridge);
  NodeAt(task, std::string(kList) + "/Yogurt")["components"][2]["radius"] = 2;
  LoadFridge(task);
  ASSERT_EQ(Crate("Yogurt")->Radius(), 2);
  Start();
  Open(2);
  Select("Yogurt");
  ASSERT_EQ(fridge->CurSwitchItemBox(), Crate("Yogurt"));
  Press(Slot(2, 1));
  Press(Slot(2, 2));
  EXPECT_EQ(Items(Slot(2, 1)) + Items(Slot(2, 2)), 0);
  EXPECT_EQ(Crate("Yogurt")->ItemCount(), 4);
  EXPECT_FALSE(Crate("Yogurt")->IsShake());  // it is not empty, it just never gives
}

TEST_F(FridgeTest, EmptyItemBoxShakesOncePerShakeWithTheErrorSound) {
  AddAudio();
  LoadFridge();
  Start();
  Open(2);
  Select("Juice");
  Press(Slot(2, 1));
  Press(Slot(2, 2));
  ASSERT_EQ(Crate("Juice")->ItemCount(), 0);
  // Two presses within half a second: one shake, one sound.
  Press(Slot(2, 3));
  Press(Slot(2, 3));
  EXPECT_TRUE(Crate("Juice")->IsShake());
  EXPECT_EQ(Count("sound FridgeError"), 1);
  Seconds(0.6);
  EXPECT_FALSE(Crate("Juice")->IsShake());
  // Held on the slot, it shakes again each time the last shake has ended.
  hf::Vector2 at = ScreenPointOf(Slot(2, 3)->GetNode());
  Down(at);
  Seconds(1.2);
  Up(at);
  EXPECT_EQ(Count("sound FridgeError"), 4);
  EXPECT_EQ(Items(Slot(2, 3)), 0);
}

// ------------------------------------------------------------------ reset mode

TEST_F(FridgeTest, ResetModeTakesItemsBackOnePerFrameToTheEndOfTheirBox) {
  LoadFridge();
  Start();
  Open(2);
  Select("Yogurt");
  FridgeLocation* slot = Slot(2, 1);
  hf::Node* crate = Crate("Yogurt")->GetNode();
  std::vector<std::string> placed;
  for (int i = 0; i < 3; ++i) {
    placed.push_back(crate->GetChild(0)->Name());
    Press(slot);
  }
  Seconds(0.5);
  ASSERT_EQ(Items(slot), 3);
  ASSERT_EQ(AnchoredX(fridge->resetBtn), Fridge::kButtonIn);

  Click(fridge->resetBtn.Get());
  ASSERT_TRUE(fridge->IsResetStatus());
  EXPECT_TRUE(hf::Tweens::IsTweening(slot->GetNode()));    // it shakes: it has items to give
  EXPECT_FALSE(Slot(2, 2)->Coll()->Enabled());             // an empty slot cannot be hit
  EXPECT_FALSE(Crate("Yogurt")->IsOpen());                  // lowered while reset mode is on

  hf::Vector2 at = ScreenPointOf(slot->GetNode());
  Down(at);
  EXPECT_EQ(Items(slot), 2);
  engine.Step();
  EXPECT_EQ(Items(slot), 1);
  engine.Step();
  EXPECT_EQ(Items(slot), 0);
  Up(at);
  EXPECT_FALSE(slot->Coll()->Enabled());
  EXPECT_FALSE(slot->IsExistItem());
  EXPECT_EQ(Box(2)->CurBoxItemNum(), 0);
  EXPECT_EQ(fridge->List()->LevelItemCount(), 12);
  EXPECT_EQ(Count("event OnHandleFridgeItemCount 1"), 3);
  // The top of the stack first, each back at the end of its box.
  ASSERT_EQ(crate->ChildCount(), 4);
  EXPECT_EQ(crate->GetChild(1)->Name(), placed[2]);
  EXPECT_EQ(crate->GetChild(2)->Name(), placed[1]);
  EXPECT_EQ(crate->GetChild(3)->Name(), placed[0]);
  EXPECT_EQ(crate->GetChild(3)->LocalScale(), (hf::Vector3{0.5f, 0.5f, 0.5f}));
  // The box is empty: the reset button slides out, the mode itself stays on.
  Seconds(0.4);
  EXPECT_EQ(AnchoredX(fridge->resetBtn), Fridge::kButtonOut);
  EXPECT_TRUE(fridge->IsResetStatus());

  // Selecting an item box ends it; the next item taken is the box's first, not one just returned.
  Select("Yogurt");
  EXPECT_FALSE(fridge->IsResetStatus());
  EXPECT_EQ(fridge->CurSwitchItemBox(), Crate("Yogurt"));
  std::string next = crate->GetChild(0)->Name();
  Press(Slot(2, 2));
  ASSERT_EQ(Items(Slot(2, 2)), 1);
  EXPECT_EQ(Slot(2, 2)->GetNode()->GetChild(0)->Name(), next);
  EXPECT_NE(next, placed[0]);
}

// ------------------------------------------------------------------ boxes and buttons

TEST_F(FridgeTest, ClosedBoxCannotBeOpenedWhileAnotherIsOut) {
  LoadFridge();
  Start();
  Open(2);
  EXPECT_EQ(AnchoredX(fridge->doneBtn), Fridge::kButtonIn);
  // An empty box: no reset button.
  EXPECT_EQ(AnchoredX(fridge->resetBtn), Fridge::kButtonOut);
  Tap(Box(4)->GetNode());
  Seconds(0.5);
  EXPECT_FALSE(Box(4)->IsOpen());

  Click(fridge->doneBtn.Get());
  Seconds(0.1);
  Tap(Box(4)->GetNode());  // still on its way back
  EXPECT_FALSE(Box(4)->IsOpen());
  Seconds(0.3);
  ASSERT_FALSE(Box(2)->IsOpen());
  EXPECT_FALSE(fridge->IsOpenBox());
  EXPECT_EQ(AnchoredX(fridge->doneBtn), Fridge::kButtonOut);
  Open(4);
  EXPECT_EQ(fridge->CurFridgeBox(), Box(4));
}

// Presses at awkward moments: whatever the timing, a closed box is back in place with its
// own collider on and its slots off, at most one box is out, and the game knows which.
struct BoxRaceCase : Case {
  std::function<void(FridgeTest&)> presses;
  int openBox;  // 0: none
};

using FridgeBoxRaceTest = Rows<FridgeTest, BoxRaceCase>;

TEST_P(FridgeBoxRaceTest, ClosingEndsClosedWithItsColliderOnAndOneBoxAtMostIsOut) {
  LoadFridge();
  std::vector<hf::Vector3> rest;
  for (int i = 1; i <= 4; ++i) rest.push_back(Box(i)->GetNode()->LocalPosition());
  Start();
  GetParam().presses(*this);
  Seconds(1);  // every animation has ended

  int out = 0;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("Box" + std::to_string(i));
    FridgeBox* box = Box(i);
    bool open = box->IsOpen();
    out += open;
    EXPECT_EQ(open, i == GetParam().openBox);
    EXPECT_EQ(box->GetComponent<hf::Collider>()->Enabled(), !open) << "own collider on exactly while in";
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Slot(i, s)->Coll()->Enabled(), open) << "slot " << s;
    if (!open) {
      EXPECT_NEAR(hf::Vector3::Distance(box->GetNode()->LocalPosition(), rest[i - 1]), 0, 1e-4f);
    }
  }
  EXPECT_LE(out, 1);
  EXPECT_EQ(fridge->IsOpenBox(), out == 1);
  EXPECT_EQ(fridge->CurFridgeBox(), GetParam().openBox ? Box(GetParam().openBox) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, FridgeBoxRaceTest,
    ::testing::Values(
        BoxRaceCase{"DoneWithinATenthOfASecondOfTheBoxSlidingOutThenOpenAgain",
                    [](FridgeTest& t) {
                      t.Tap(t.Box(1)->GetNode());
                      t.Frames(2);
                      t.Click(t.fridge->doneBtn.Get());
                      t.Seconds(1);
                      t.Tap(t.Box(1)->GetNode());
                    },
                    1},
        BoxRaceCase{"DoneWithinATenthOfASecondOfTheBoxSlidingOut",
                    [](FridgeTest& t) {
                      t.Tap(t.Box(1)->GetNode());
                      t.Frames(2);
                      t.Click(t.fridge->doneBtn.Get());
                    },
                    0},
        // The second press lands while the first push-back runs; a box opened in between
        // must not be taken for closed when the second would have ended.
        BoxRaceCase{"DonePressedTwiceThenTwoOtherBoxes",
                    [](FridgeTest& t) {
                      t.Open(1);
                      t.Click(t.fridge->doneBtn.Get());
                      t.Seconds(0.15);
                      t.Click(t.fridge->doneBtn.Get());
                      t.Seconds(0.15);
                      t.Tap(t.Box(2)->GetNode());
                      t.Seconds(0.4);
                      t.Tap(t.Box(3)->GetNode());
                    },
                    2},
        BoxRaceCase{"AnotherBoxWhileOneIsClosing",
                    [](FridgeTest& t) {
                      t.Open(1);
                      t.Click(t.fridge->doneBtn.Get());
                      t.Seconds(0.1);
                      t.Tap(t.Box(2)->GetNode());
                    },
                    0},
        BoxRaceCase{"AnotherBoxWhileOneIsOpening",
                    [](FridgeTest& t) {
                      t.Tap(t.Box(1)->GetNode());
                      t.Tap(t.Box(2)->GetNode());
                    },
                    1}),
    [](const ::testing::TestParamInfo<BoxRaceCase>& info) { return std::string(info.param.name); });

TEST_F(FridgeTest, OpeningABoxThatHoldsItemsSlidesTheResetButtonIn) {
  LoadFridge();
  Start();
  Open(2);
  Select("Soda");
  Press(Slot(2, 1));
  Click(fridge->doneBtn.Get());
  Seconds(0.5);
  ASSERT_EQ(AnchoredX(fridge->resetBtn), Fridge::kButtonOut);
  // The slots of a box pushed back cannot be hit.
  EXPECT_FALSE(Slot(2, 2)->Coll()->Enabled());
  Open(2);
  EXPECT_EQ(AnchoredX(fridge->resetBtn), Fridge::kButtonIn);
  EXPECT_TRUE(fridge->IsOpenReset());
}

// ------------------------------------------------------------------ the list

TEST_F(FridgeTest, TapSelectsThroughTheDragSurfaceAndASecondTapDeselects) {
  LoadFridge();
  Start();
  FridgeItemParent* milk = Crate("Milk");
  FridgeItemParent* soda = Crate("Soda");
  // The list's drag surface lies in front of the item boxes.
  hf::RaycastHit hit;
  ASSERT_TRUE(hf::Physics::RaycastFromScreen(ScreenPointOf(milk->GetNode()), hit));
  EXPECT_TRUE(hit.node->CompareTag("FridgeList"));

  const hf::Vector3 milkRest = milk->GetNode()->LocalPosition();
  Select("Milk");
  EXPECT_EQ(fridge->CurSwitchItemBox(), milk);
  EXPECT_TRUE(milk->IsOpen());
  EXPECT_GT(hf::Vector3::Distance(milk->GetNode()->LocalPosition(), milkRest), 0.1f) << "raised";
  Select("Soda");
  EXPECT_EQ(fridge->CurSwitchItemBox(), soda);
  EXPECT_FALSE(milk->IsOpen());
  EXPECT_NEAR(hf::Vector3::Distance(milk->GetNode()->LocalPosition(), milkRest), 0, 1e-4f) << "lowered back to rest";
  Select("Soda");
  EXPECT_EQ(fridge->CurSwitchItemBox(), nullptr);
  EXPECT_FALSE(soda->IsOpen());
  EXPECT_EQ(TraceOf("event").back(), "event OnSwitchItemBox Soda");
}

TEST_F(FridgeTest, DragMovesTheListFromZeroWithinItsBoundsAndNeverSelects) {
  hf::Json task = PrefabJson(kFridge);
  // A list placed off zero jumps to zero on the first drag.
  NodeAt(task, kList)["position"] = {0, 0, 0.1};
  LoadFridge(task);
  Start();
  hf::Node* list = fridge->List()->GetNode();
  ASSERT_NEAR(list->LocalPosition().z, 0.1f, 1e-5f);
  hf::Vector2 at = ScreenPointOf(Crate("Milk")->GetNode());
  Down(at);
  for (int i = 1; i <= 10; ++i) MoveTo(at + hf::Vector2{10.0f * i, 0});
  Up(at + hf::Vector2{100, 0});
  // 100 pixels to the right move the list by -0.1 along its Z, from 0.
  EXPECT_NEAR(list->LocalPosition().z, -0.1f, 1e-4f);
  EXPECT_EQ(fridge->CurSwitchItemBox(), nullptr);

  // Far to the left it stops at the bound.
  at = ScreenPointOf(Crate("Soda")->GetNode());
  Down(at);
  for (int i = 1; i <= 10; ++i) MoveTo(at + hf::Vector2{-100.0f * i, 0});
  Up(at + hf::Vector2{-1000, 0});
  EXPECT_NEAR(list->LocalPosition().z, fridge->itemBoxMaxOffsetZ, 1e-4f);
  EXPECT_EQ(fridge->CurSwitchItemBox(), nullptr);
}

// ------------------------------------------------------------------ the win

/// The FridgeTwoDoor task with only two yogurts in its list.
hf::Json TwoYogurts() {
  hf::Json task = MiniGameTest::PrefabJson(kFridge);
  hf::Json& crates = MiniGameTest::NodeAt(task, kList)["children"];
  hf::Json kept = hf::Json::array();
  for (hf::Json& crate : crates)
    if (crate["name"] == "Yogurt") {
      crate["children"].erase(crate["children"].begin() + 2, crate["children"].end());
      kept.push_back(crate);
    }
  crates = kept;
  return task;
}

TEST_F(FridgeTest, WinsOnThePlacementThatEmptiesTheList) {
  LoadFridge(TwoYogurts());
  ASSERT_EQ(fridge->List()->GetNode()->ChildCount(), 1);
  Start();
  Open(2);
  Select("Yogurt");
  Press(Slot(2, 1));
  EXPECT_FALSE(HasTrace("task FridgeTwoDoor won"));
  hf::Vector2 at = ScreenPointOf(Slot(2, 2)->GetNode());
  Down(at);
  // That very frame, while the item still pops in.
  EXPECT_TRUE(HasTrace("task FridgeTwoDoor won"));
  EXPECT_LT(Slot(2, 2)->GetNode()->GetChild(0)->LocalScale().x, 1);
  EXPECT_FALSE(fridge->IsPlay());
  EXPECT_TRUE(fridge->List()->IsEnd());
  EXPECT_EQ(hf::Prefs::GetString("MiniLevelFridgeTwoDoor_0"), R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  EXPECT_FALSE(Box(4)->GetComponent<hf::Collider>()->Enabled());
  Up(at);

  // Later changes of the count are not counted, and the win is not announced again.
  BaseAction::HandleFridgeItemCount(1);
  EXPECT_EQ(fridge->List()->LevelItemCount(), 0);
  EXPECT_EQ(Count("event OnFridgeVictory true"), 1);

  hf::Node* done = Find("/LevelBase/Level/FridgeTwoDoor/DonePosition");
  Seconds(1.3);
  EXPECT_EQ(done->ChildCount(), 0);
  EXPECT_TRUE(Box(2)->IsOpen());
  Seconds(0.5);
  EXPECT_EQ(done->ChildCount(), 1);
  EXPECT_FALSE(Box(2)->IsOpen());  // pushed back by the done step
  EXPECT_EQ(Items(Slot(2, 1)) + Items(Slot(2, 2)), 2);
}

TEST_F(FridgeTest, DoorsOpenForPlayAndCloseWhenTheTaskIsDone) {
  LoadFridge(TwoYogurts());
  hf::Node* right = Find("/FridgeTwoDoorModel/DoorRight");
  hf::Node* left = Find("/FridgeTwoDoorModel/DoorLeft");
  Start();
  EXPECT_NEAR(right->LocalEulerAngles().y, 240, 0.5f);
  EXPECT_NEAR(left->LocalEulerAngles().y, 120, 0.5f);
  Open(2);
  Select("Yogurt");
  Press(Slot(2, 1));
  Press(Slot(2, 2));
  ASSERT_TRUE(HasTrace("task FridgeTwoDoor won"));
  game->NextGame();
  Seconds(2.7);
  EXPECT_FALSE(fridge->GetNode()->ActiveSelf());
  EXPECT_NEAR(hf::Quaternion::Angle(right->LocalRotation(), hf::Quaternion::Identity()), 0, 0.5f);
  EXPECT_NEAR(hf::Quaternion::Angle(left->LocalRotation(), hf::Quaternion::Identity()), 0, 0.5f);
  // What was placed stays in the fridge, which stays in the room.
  EXPECT_TRUE(Box(2)->GetNode()->ActiveInHierarchy());
  EXPECT_EQ(Items(Slot(2, 1)), 1);
}

// ------------------------------------------------------------------ skipping

TEST_F(FridgeTest, SkipDuringPlayPutsEverythingAwayAndStopsInput) {
  LoadFridge();
  Start();
  Open(2);
  Select("Soda");
  Press(Slot(2, 1));
  BaseAction::SkipGame(kFridge);
  EXPECT_FALSE(fridge->IsPlay());
  EXPECT_EQ(BaseAction::OnFridgeVictory.Count(), 0u);
  Seconds(0.5);
  EXPECT_FALSE(Box(2)->IsOpen());
  EXPECT_FALSE(Box(1)->GetComponent<hf::Collider>()->Enabled());
  EXPECT_NEAR(hf::Quaternion::Angle(Find("/FridgeTwoDoorModel/DoorRight")->LocalRotation(), hf::Quaternion::Identity()),
              0, 0.5f);
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevelFridgeTwoDoor_0"));
}

TEST_F(FridgeTest, SkipDuringTheIntroNeverStartsPlay) {
  LoadFridge();
  Tap(fridge->GetNode());
  Seconds(0.3);
  BaseAction::SkipGame(kFridge);
  Seconds(2);
  EXPECT_FALSE(fridge->IsPlay());
  EXPECT_EQ(BaseAction::OnSwitchItemBox.Count(), 0u);
  EXPECT_EQ(BaseAction::OnHandleFridgeItemCount.Count(), 0u);
  EXPECT_FALSE(Box(1)->GetComponent<hf::Collider>()->Enabled());
}

}  // namespace
