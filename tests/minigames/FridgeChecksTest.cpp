// Whether a fridge can be won, and what its scene check reports when the scene
// got something wrong.

#include <gtest/gtest.h>


#include "game/minigames/fridge/FridgePlan.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

// ------------------------------------------------------------------ packing

struct PackCase : Case {
  // One entry per slot, while heights has one per item; the plan's answer is indexed like heights
  // and holds indices into capacities.
  std::vector<int> capacities;
  std::vector<int> heights;
  bool fits;
};

class FridgePlanTest : public ::testing::TestWithParam<PackCase> {};

// Checks the rules of a placement and not one fixed answer, since several placements can be right
// for the same row.
TEST_P(FridgePlanTest, FindsAPlacementExactlyWhenOneExists) {
  const PackCase& c = GetParam();
  auto plan = FridgePlan::Pack(c.capacities, c.heights);
  ASSERT_EQ(plan.has_value(), c.fits);
  // Rows that must be refused end here; there is no placement to look into.
  if (!plan) return;
  // Every item has a slot, and no slot holds more than its capacity.
  std::vector<int> used(c.capacities.size(), 0);
  for (size_t i = 0; i < c.heights.size(); ++i) {
    int s = (*plan)[i];
    // Both bounds are assertions that stop the test, because the slot number is used as an index
    // into the running totals straight after.
    ASSERT_GE(s, 0);
    ASSERT_LT(s, static_cast<int>(c.capacities.size()));
    used[static_cast<size_t>(s)] += c.heights[i];
  }
  for (size_t s = 0; s < used.size(); ++s) EXPECT_LE(used[s], c.capacities[s]) << s;
}

// In BeatsFirstFitDecreasing the heights add up to exactly 20, so both slots must be filled to the
// brim: 5+3+2 and 4+4+2. In OnesOnlyInSlotsOfOne the four items of height 2 need both slots of 4,
// which leaves the ones to the slots of 1. BadHeight expects a height of 0 to be refused, even
// though it would take no room.
INSTANTIATE_TEST_SUITE_P(
    Cases, FridgePlanTest,
    ::testing::Values(PackCase{"Empty", {3}, {}, true}, PackCase{"OnesIntoThree", {3}, {1, 1, 1}, true},
                      PackCase{"FourthOneRefused", {3}, {1, 1, 1, 1}, false},
                      // Enough room in total, but a slot of 3 takes one item of height 2 only.
                      PackCase{"TwosIntoThrees", {3, 3}, {2, 2, 2}, false},
                      PackCase{"TwosIntoFourAndTwo", {4, 2}, {2, 2, 2}, true},
                      PackCase{"OnesOnlyInSlotsOfOne", {1, 1, 4, 4}, {2, 2, 2, 2, 1, 1}, true},
                      // Largest first, first fit, would fail: 5+4 | 4+3+2 leaves a 2 out.
                      PackCase{"BeatsFirstFitDecreasing", {10, 10}, {5, 4, 4, 3, 2, 2}, true},
                      PackCase{"BadHeight", {3}, {0}, false}),
    CaseName());

// ------------------------------------------------------------------ scene checks

struct BrokenFridge : Case {
  /// Changes the task prefab's node (as read from its file) or the model's.
  void (*change)(hf::Json& task, hf::Json& model);
  const char* fault;
};

// Returns a reference into the caller's JSON, as the two helpers below do, so a row's edit lands
// in the prefab that the test goes on to load.
hf::Json& ListOf(hf::Json& task) { return MiniGameTest::NodeAt(task, "CameraPoint/ListAnchor/ItemList/List"); }
hf::Json& CrateNamed(hf::Json& task, const char* name) { return MiniGameTest::NodeAt(ListOf(task), name); }
hf::Json& BoxOf(hf::Json& model, int i) { return MiniGameTest::NodeAt(model, "Boxes/Box" + std::to_string(i)); }

using FridgeBrokenTest = Rows<MiniGameTest, BrokenFridge>;

TEST_P(FridgeBrokenTest, ReportsOneLineNamingTheFault) {
  hf::Json task = PrefabJson("FridgeTwoDoor");
  hf::Json model = PrefabJson("FridgeTwoDoorModel");
  // Has to run before the scene is put together, as the task goes into SceneJson already changed.
  GetParam().change(task, model);
  hf::Json scene = SceneJson({{"FridgeTwoDoor", "", {3.4f, 0, 0}, {0, 90, 0}, task}});
  // The placement above leaves the model's name empty and carries only the changed task, so the
  // changed model is added by hand. It gets the same position and rotation as the task, to stand
  // where the fridge is expected.
  model["position"] = {3.4f, 0, 0};
  model["rotation"] = {0, 90, 0};
  scene["nodes"].push_back(model);
  // Expects this one fault and no other, so a row's edit must break a single rule; an edit that
  // upsets a second check fails the test.
  ExpectOnlyFault(scene, "FridgeTwoDoor", GetParam().fault);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// BrokenFridge. Number indices such as ["components"][2] follow the order in the prefab file, so
// reordering components there makes a row edit the wrong one. Erasing "enabled" or "active" turns
// the thing on, because a missing flag counts as true.
INSTANTIATE_TEST_SUITE_P(
    Faults, FridgeBrokenTest,
    ::testing::Values(
        BrokenFridge{"ItemBoxOffLayer13", [](hf::Json& t, hf::Json&) { CrateNamed(t, "Milk")["layer"] = 0; },
                     "layer 13"},
        BrokenFridge{"RadiusTwo",
                     [](hf::Json& t, hf::Json&) { CrateNamed(t, "Soda")["components"][2]["radius"] = 2; },
                     "cannot be won"},
        BrokenFridge{"TooManyItems",
                     [](hf::Json& t, hf::Json&) {
                       hf::Json& milk = CrateNamed(t, "Milk");
                       // Adds ten copies of the crate's first item, so the fault comes from the
                       // total to be stored while each single item stays valid.
                       for (int i = 0; i < 10; ++i) milk["children"].push_back(milk["children"][0]);
                     },
                     "do not fit"},
        BrokenFridge{"SlotUntagged",
                     [](hf::Json&, hf::Json& m) { MiniGameTest::NodeAt(BoxOf(m, 1), "Slot1").erase("tag"); },
                     "must be tagged \"FridgeLocation\""},
        BrokenFridge{"BoxColliderOn",
                     [](hf::Json&, hf::Json& m) { BoxOf(m, 2)["components"][1].erase("enabled"); },
                     "must start disabled"},
        BrokenFridge{"ButtonSlidIn",
                     [](hf::Json& t, hf::Json&) {
                       // Moves the button to where it would stand once slid in; the check wants it
                       // to begin outside and come in during play.
                       MiniGameTest::NodeAt(t, "FridgeUi/Buttons/DoneBtn")["components"][0]["anchoredPosition"] = {75, 90};
                     },
                     "start slid out"},
        BrokenFridge{"ListShown", [](hf::Json& t, hf::Json&) { MiniGameTest::NodeAt(t, "CameraPoint/ListAnchor/ItemList").erase("active"); },
                     "must start hidden"},
        BrokenFridge{"ListNotDraggable", [](hf::Json& t, hf::Json&) { ListOf(t).erase("tag"); }, "\"FridgeList\""}),
    CaseName());

}  // namespace
