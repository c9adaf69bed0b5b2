// Every fridge of content/: its scene checks pass, its buttons do not lie over
// an open box (a press on a button would also press the slot behind it), and
// the autoplay wins it through the real pointer path.

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/fridge/FridgeBox.h"
#include "game/minigames/fridge/FridgeItemList.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

class FridgeContentTest : public MiniGameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    name = GetParam();
    Load({{name, name + "Model", {3.4f, 0, 0}, {0, 90, 0}}});
    fridge = Task<Fridge>(name);
    ASSERT_TRUE(fridge);
  }
  std::string name;
  Fridge* fridge = nullptr;
};

TEST_P(FridgeContentTest, PassesItsSceneChecks) {
  std::vector<std::string> own;
  for (const std::string& f : Faults())
    if (f.find(name) != std::string::npos) own.push_back(f);
  EXPECT_EQ(own, std::vector<std::string>{});
}

TEST_P(FridgeContentTest, ButtonsLieClearOfEveryOpenBox) {
  Tap(fridge->GetNode());
  Seconds(1.5);
  hf::Node* boxes = fridge->fridgeBox.Get();
  for (int i = 0; i < boxes->ChildCount(); ++i) {
    auto* box = boxes->GetChild(i)->GetComponent<FridgeBox>();
    Tap(ScreenPointOf(box->GetNode()));
    Seconds(0.5);
    ASSERT_TRUE(box->IsOpen()) << box->GetNode()->Name();
    for (hf::Button* button : {fridge->doneBtn.Get(), fridge->resetBtn.Get()}) {
      auto* rect = hf::RectTransform::Of(button->GetNode());
      hf::Vector2 saved = rect->AnchoredPosition();
      rect->SetAnchoredPosition({Fridge::kButtonIn, saved.y});
      hf::RaycastHit hit;
      bool behind = hf::Physics::RaycastFromScreen(rect->ScreenCenter(), hit) &&
                    (hit.node->CompareTag("FridgeLocation") || hit.node->CompareTag("FridgeList"));
      EXPECT_FALSE(behind) << button->GetNode()->Name() << " over " << hit.node->Path();
      rect->SetAnchoredPosition(saved);
    }
    Click(fridge->doneBtn.Get());
    Seconds(0.5);
  }
}

TEST_P(FridgeContentTest, AutoplayPlacesEveryItemAndWins) {
  ASSERT_TRUE(Autoplay(fridge, "task " + name + " won", 120)) << ::testing::PrintToString(TraceOf("event"));
  EXPECT_EQ(fridge->List()->LevelItemCount(), 0);
  EXPECT_TRUE(hf::Prefs::HasKey("MiniLevel" + name + "_0"));
}

// A list longer than the screen: the autoplay has to drag it to reach the outer item boxes.
class FridgeLongListTest : public MiniGameTest {};

TEST_F(FridgeLongListTest, AutoplayScrollsTheListToReachItemBoxesOffScreen) {
  hf::Json task = PrefabJson("FridgeWide");
  hf::Json& list = NodeAt(task, "CameraPoint/ListAnchor/ItemList/List");
  hf::Json crates = hf::Json::array();
  // Nine item boxes of one item each, 0.6 apart: the outer ones lie past the screen's edges.
  for (int i = 0; i < 9; ++i) {
    hf::Json crate = list["children"][i % 5];
    crate["name"] = crate["name"].get<std::string>() + std::to_string(i);
    crate["children"].erase(crate["children"].begin() + 1, crate["children"].end());
    crate["position"] = {0, 0, (4 - i) * 0.6};
    crates.push_back(crate);
  }
  list["children"] = crates;
  task["components"][0]["itemBoxMinOffsetZ"] = -2.6;
  task["components"][0]["itemBoxMaxOffsetZ"] = 2.6;
  Load({{"FridgeWide", "FridgeWideModel", {3.4f, 0, 0}, {0, 90, 0}, task}});
  auto* fridge = Task<Fridge>("FridgeWide");
  ASSERT_TRUE(fridge);
  ASSERT_TRUE(Autoplay(fridge, "task FridgeWide won", 120)) << ::testing::PrintToString(TraceOf("event"));
  EXPECT_NE(fridge->List()->GetNode()->LocalPosition().z, 0);  // it was dragged
}

INSTANTIATE_TEST_SUITE_P(Fridges, FridgeContentTest, ::testing::Values("FridgeOneDoor", "FridgeTwoDoor", "FridgeWide"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
