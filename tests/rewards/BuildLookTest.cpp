// What the build screen shows beyond the lists: a faint ghost where a piece that
// is not chosen would stand, and the new-furniture marks going once the player
// has looked at a tab.

#include <gtest/gtest.h>

#include "game/rewards/BuildGhost.h"
#include "rewards/RewardRig.h"

using rewardtest::BuildRig;
using rewardtest::Owned;
using rewardtest::Piece;
using FT = FurnitureType;

namespace {

// Drives the build panel on a hand-built rig and reads back two results: which ghost nodes are
// active and which new-furniture marks remain. Each test stores its owned and new pieces before
// the rig is built, then opens the panel, switches tabs and turns item toggles on. Ghosts are read
// only after a further engine step, whereas tab marks and stored records are checked straight
// after the call that changes them. The order of opening and switching matters, because a tab
// chosen behind a closed panel does not count as seen.
class BuildLookTest : public rewardtest::RewardTest {
 protected:
  /// Builds the rig with a "Ghost" beside every type's "Models": one hidden ghost per model.
  void StartWithGhosts(BuildRig& rig) {
    rig.Build(engine);
    for (FT t : rig.types) {
      hf::Node* type = rig.furnitureModel->Find(hf::EnumName(t));
      hf::Node* ghost = type->CreateChild("Ghost");
      auto* look = ghost->AddComponent<BuildGhost>();
      look->furnitureType = t;
      look->models = type->Find("Models");
      // Ghost i stands for variant i, so the positions returned by Ghosts() compare directly with
      // the variant numbers given to Owned().
      for (int i = 0; i < rig.models; ++i) ghost->CreateChild("Ghost" + std::to_string(i))->SetActive(false);
    }
    // The engine takes the scene over here, so every ghost has to be in place before this line.
    // The rig's node pointers stay in use afterwards.
    engine.ActivateScene(std::move(rig.scene));
    engine.Step();
  }
  static std::vector<int> Ghosts(const BuildRig& rig, FT t) {
    std::vector<int> out;
    hf::Node* ghost = rig.furnitureModel->Find(std::string(hf::EnumName(t)) + "/Ghost");
    for (int i = 0; i < ghost->ChildCount(); ++i)
      if (ghost->GetChild(i)->ActiveSelf()) out.push_back(i);
    return out;
  }
  void Frame() { engine.Step(); }
};

using Shown = std::vector<int>;

TEST_F(BuildLookTest, AGhostStandsWhereAnUnchosenPieceGoesWhileItsTabIsOpen) {
  // The bed is a default type, so something stands there without a choice. The chair is not, so
  // choice 0 leaves its place empty although variants 2 and 3 are owned.
  Store(Data::UnlockedFurniture,
        std::vector<UnlockedRewardInfo>{Owned(FT::Bed, {1}, 0, true), Owned(FT::Chair, {2, 3}, 0, false)});
  BuildRig rig({FT::Bed, FT::Chair});
  StartWithGhosts(rig);
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{}) << "the panel is closed";

  // The number is the tab's place in the rig's type list: 0 is Bed, 1 is Chair.
  rig.manager->SwitchTab(true, 1);
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{}) << "a tab chosen while the panel is closed shows no ghost";

  rig.manager->OpenSwitchFurniture();
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{2}) << "the first chair owned, where it would stand";
  EXPECT_EQ(Ghosts(rig, FT::Bed), Shown{}) << "only the open tab's type";

  // Item 0 of a type without a default is the empty choice, so item 1 is variant 2 and item 2 is
  // variant 3.
  rig.ItemToggle(FT::Chair, 2)->SetIsOn(true);  // the chair of variant 3 now stands there
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{});
  rig.ItemToggle(FT::Chair, 0)->SetIsOn(true);  // nothing again
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{2});

  rig.manager->SwitchTab(true, 0);
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{}) << "another tab";
  EXPECT_EQ(Ghosts(rig, FT::Bed), Shown{}) << "the bed stands in the room";

  // Back to the chair first: on the bed's tab its ghost would be hidden anyway, and closing the
  // panel would prove nothing.
  rig.manager->SwitchTab(true, 1);
  rig.manager->CloseSwitchFurniture();
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Chair), Shown{}) << "the panel closed";
}

TEST_F(BuildLookTest, OtherShowsAGhostAtEveryOwnedSpotLeftEmpty) {
  Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{Owned(FT::Other, {1, 3}, 0, false)});
  BuildRig rig({FT::Other});
  StartWithGhosts(rig);
  rig.manager->OpenSwitchFurniture();
  Frame();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Ghosts(rig, FT::Other), (Shown{1, 3}));

  // Other has no empty choice in front: item 0 is already the first owned variant.
  rig.ItemToggle(FT::Other, 0)->SetIsOn(true);  // variant 1 stands
  Frame();
  EXPECT_EQ(Ghosts(rig, FT::Other), Shown{3});
}

TEST_F(BuildLookTest, LookingAtATabWithThePanelOpenEndsWhatIsNewOfItsType) {
  Store(Data::UnlockedFurniture,
        std::vector<UnlockedRewardInfo>{Owned(FT::Bed, {2}, 0, true), Owned(FT::Chair, {1, 3}, 0, false)});
  // The bed's record lies between the two chairs, so clearing the chairs has to pick records by
  // type and not cut a run from either end.
  Store(Data::NewFurniture, std::vector<LevelRewardInfo>{Piece(FT::Chair, 1), Piece(FT::Bed, 2), Piece(FT::Chair, 3)});
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  hf::Node* bedTip = rig.Tab(FT::Bed)->Find("Tip");
  hf::Node* chairTip = rig.Tab(FT::Chair)->Find("Tip");
  ASSERT_TRUE(bedTip->ActiveSelf() && chairTip->ActiveSelf());

  rig.manager->SwitchTab(true, 1);
  EXPECT_TRUE(chairTip->ActiveSelf()) << "chosen while the panel is closed, the list was not seen";
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture).size(), 3u);

  rig.manager->OpenSwitchFurniture();  // opens on the chosen tab
  EXPECT_FALSE(chairTip->ActiveSelf());
  EXPECT_EQ(rig.TabOf(FT::Chair)->newUnlockedNum, 0);
  EXPECT_TRUE(bedTip->ActiveSelf()) << "the bed's list is not seen yet";
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture), (std::vector<LevelRewardInfo>{Piece(FT::Bed, 2)}));
  EXPECT_TRUE(rig.Item(FT::Chair, 1)->Find("Tip")->ActiveSelf()) << "the items keep their marks for this visit";

  rig.manager->SwitchTab(true, 0);
  EXPECT_FALSE(bedTip->ActiveSelf());
  EXPECT_TRUE(Stored<LevelRewardInfo>(Data::NewFurniture).empty());

  // Picking a new chair afterwards leaves the tab as it is.
  rig.ItemToggle(FT::Chair, 1)->SetIsOn(true);
  // Opening the tab already brought its count to 0, so this pick clears the item's own mark and
  // must not bring the tab's back.
  EXPECT_FALSE(chairTip->ActiveSelf());
  EXPECT_FALSE(rig.Item(FT::Chair, 1)->Find("Tip")->ActiveSelf());
}

}  // namespace
