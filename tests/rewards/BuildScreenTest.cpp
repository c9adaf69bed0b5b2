// The build screen: what it restores into the room and the tabs, the new
// furniture counts, the stored choices, the camera and the sliding panel.

#include <gtest/gtest.h>

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "rewards/RewardRig.h"

using rewardtest::BuildRig;
using rewardtest::HubLog;
using rewardtest::Owned;
using rewardtest::Piece;
using FT = FurnitureType;

namespace {

// Adds nothing to its base: each test makes its own rig, because the furniture types differ and
// the preferences must be filled before the rig starts. The tests then act through the manager,
// the tabs or the item toggles and let engine time run where something glides or slides. Results
// are read from the scene, the event log and the preferences.
class BuildScreenTest : public rewardtest::RewardTest {};

// Compares world position and rotation with a small tolerance, so nodes with different parents can
// be compared and rounding at the end of a glide does no harm.
bool SamePlace(hf::Node* a, hf::Node* b) {
  return hf::Vector3::Distance(a->Position(), b->Position()) < 1e-3f &&
         hf::Quaternion::Angle(a->Rotation(), b->Rotation()) < 0.05f;
}

TEST_F(BuildScreenTest, NothingOwnedShowsNothingRaisesNothingAndOpensOnAreaZero) {
  HubLog hub;
  BuildRig rig({FT::Bed, FT::Chair, FT::Other});
  rig.Start(engine);
  for (FT t : rig.types) {
    EXPECT_FALSE(rig.Tab(t)->ActiveSelf()) << hf::EnumName(t);
    EXPECT_TRUE(rig.Shown(t).empty()) << hf::EnumName(t);
  }
  EXPECT_TRUE(hub.lines.empty());

  rig.manager->OpenSwitchFurniture();
  // The parent changes at once; only the movement to the new place takes time, which is why the
  // place is compared after the engine has run.
  EXPECT_EQ(rig.camera->Parent(), rig.map->GetChild(0)->Find("CameraPoint"));
  engine.RunSeconds(0.5);
  EXPECT_TRUE(SamePlace(rig.camera, rig.map->GetChild(0)->Find("CameraPoint")));
}

// One stored record and the models that must show once the screen has started.
struct ModelCase {
  const char* what;
  UnlockedRewardInfo record;
  std::vector<int> shown;
};

TEST_F(BuildScreenTest, ShowsTheChosenModelOfEveryOwnedType) {
  // Choice 0 stands for the default model, or for no model when the type has none. Choice n stands
  // for entry n - 1: choice 2 of {1, 3} is variant 3. Choice 4 of a single variant is out of range
  // and ends like choice 0.
  const ModelCase cases[] = {
      {"a received bed chosen", Owned(FT::Bed, {2}, 1, true), {2}},
      {"the default bed", Owned(FT::Bed, {2}, 0, true), {0}},
      {"the second chair of a type without default", Owned(FT::Chair, {1, 3}, 2, false), {3}},
      {"no chair chosen, no default", Owned(FT::Chair, {1}, 0, false), {}},
      {"a stored choice beyond the variants keeps the default", Owned(FT::Bed, {1}, 4, true), {0}},
      {"a stored choice beyond the variants, no default", Owned(FT::Chair, {1}, 4, false), {}},
  };
  for (const ModelCase& c : cases) {
    hf::Prefs::Install(nullptr);
    Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{c.record});
    HubLog hub;
    BuildRig rig({FT::Bed, FT::Chair});
    rig.Start(engine);
    const FT owned = c.record.furnitureType;
    EXPECT_EQ(rig.Shown(owned), c.shown) << c.what;
    EXPECT_TRUE(rig.Tab(owned)->ActiveSelf()) << c.what;
    // The type without a record shows that a tab appears for owned types alone, and the single
    // Init line shows that no event is raised for it.
    FT other = owned == FT::Bed ? FT::Chair : FT::Bed;
    EXPECT_FALSE(rig.Tab(other)->ActiveSelf()) << c.what;
    EXPECT_EQ(hub.lines, (std::vector<std::string>{"Init " + HubLog::Name(owned) + " " +
                                                   std::to_string(c.record.unlockedInfos.size())}))
        << c.what;
  }
}

TEST_F(BuildScreenTest, NewFurnitureRaisesTheTabCountAndTheTipHidesOnlyWhenAllAreSeen) {
  Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{Owned(FT::Chair, {1, 3}, 0, false)});
  Store(Data::NewFurniture, std::vector<LevelRewardInfo>{Piece(FT::Chair, 1), Piece(FT::Chair, 3)});
  HubLog hub;
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  // Init comes first, so the items exist before a tip event looks for its match. Each new entry
  // then raises its count event followed by its tip event.
  EXPECT_EQ(hub.lines, (std::vector<std::string>{"Init Chair 2", "Handle Chair 1", "Tip Chair 1", "Handle Chair 1",
                                                 "Tip Chair 3"}));
  BuildTab* tab = rig.TabOf(FT::Chair);
  hf::Node* tip = rig.Tab(FT::Chair)->Find("Tip");
  EXPECT_EQ(tab->newUnlockedNum, 2);
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_TRUE(hf::Tweens::IsTweening(tip)) << "the tip wobbles";

  // Item 1 is variant 1. Picking it removes that entry alone and takes the count from 2 to 1, so
  // the tab's tip stays.
  rig.ItemToggle(FT::Chair, 1)->SetIsOn(true);
  EXPECT_EQ(tab->newUnlockedNum, 1);
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture), (std::vector<LevelRewardInfo>{Piece(FT::Chair, 3)}));

  // The last new item brings the count to 0, and that is what hides the tab's tip.
  rig.ItemToggle(FT::Chair, 2)->SetIsOn(true);
  EXPECT_EQ(tab->newUnlockedNum, 0);
  EXPECT_FALSE(tip->ActiveSelf());
  EXPECT_TRUE(Stored<LevelRewardInfo>(Data::NewFurniture).empty());
}

TEST_F(BuildScreenTest, NewFurnitureNoItemMatchesKeepsItsTabTipForTheVisit) {
  // The record names variant 1 only; the new entry is variant 2.
  Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{Owned(FT::Chair, {1}, 0, false)});
  // The tab counts entries of the new list whether or not an item matches them. Here no item
  // carries variant 2, so no pick can lower the count and the tip remains.
  Store(Data::NewFurniture, std::vector<LevelRewardInfo>{Piece(FT::Chair, 2)});
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  EXPECT_EQ(rig.TabOf(FT::Chair)->newUnlockedNum, 1);
  EXPECT_TRUE(rig.Tab(FT::Chair)->Find("Tip")->ActiveSelf());
  EXPECT_FALSE(rig.Item(FT::Chair, 1)->Find("Tip")->ActiveSelf());
}

TEST_F(BuildScreenTest, TheTabTipIsStartedOncePerVisit) {
  BuildRig rig({FT::Bed});
  rig.Start(engine);
  BuildTab* tab = rig.TabOf(FT::Bed);
  hf::Node* tip = rig.Tab(FT::Bed)->Find("Tip");
  // Nothing is stored, so the tab starts hidden and is made active by hand before counts reach it.
  rig.Tab(FT::Bed)->SetActive(true);
  tab->HandleUnlockedNum(FT::Bed, 1);
  EXPECT_TRUE(tip->ActiveSelf());
  tab->HandleUnlockedNum(FT::Chair, 5);
  EXPECT_EQ(tab->newUnlockedNum, 1) << "other types are not counted";
  // Brings the count back to 0, which hides the tip. The next call raises it to 1 again, yet the
  // tip stays hidden, so a count above 0 alone is not enough to show it.
  tab->HandleUnlockedNum(FT::Bed, -1);
  EXPECT_FALSE(tip->ActiveSelf());
  tab->HandleUnlockedNum(FT::Bed, 1);
  EXPECT_FALSE(tip->ActiveSelf()) << "not shown again within the same visit";
}

TEST_F(BuildScreenTest, RemoveNewBuildRemovesEveryMatchAndStoresTheRest) {
  Store(Data::NewFurniture,
        std::vector<LevelRewardInfo>{Piece(FT::Bed, 2), Piece(FT::Chair, 2), Piece(FT::Bed, 1), Piece(FT::Bed, 2)});
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  // Type and variant must both match: the first and the last entry go, while Chair 2 and Bed 1
  // stay in their old order.
  rig.manager->RemoveNewBuild(FT::Bed, 2);
  const std::vector<LevelRewardInfo> rest{Piece(FT::Chair, 2), Piece(FT::Bed, 1)};
  EXPECT_EQ(rig.manager->newFurnitureList, rest);
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture), rest);
  // No entry matches, so neither the list nor what is stored may change.
  rig.manager->RemoveNewBuild(FT::Toy, 0);
  EXPECT_EQ(Stored<LevelRewardInfo>(Data::NewFurniture), rest);
}

TEST_F(BuildScreenTest, SaveDataSetsTheFirstRecordOfTheTypeAndStoresTheWholeList) {
  Store(Data::UnlockedFurniture,
        std::vector<UnlockedRewardInfo>{Owned(FT::Bed, {1}, 0, true), Owned(FT::Chair, {1, 2}, 1, false)});
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  // Raised as an event, not called on the manager, so this also proves that the manager listens.
  // The bed's choice staying at 0 shows that the type is compared.
  BaseAction::SwitchFurniture(FT::Chair, 2);
  auto stored = Stored<UnlockedRewardInfo>(Data::UnlockedFurniture);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].switchIndex, 0);
  EXPECT_EQ(stored[1].switchIndex, 2);

  // A type with no record changes nothing and still stores the list.
  hf::Prefs::SetString(Data::UnlockedFurniture, "");
  BaseAction::SwitchFurniture(FT::Toy, 1);
  // The stored text was replaced just before, so both records can only come from the list the
  // manager keeps in memory.
  EXPECT_EQ(Stored<UnlockedRewardInfo>(Data::UnlockedFurniture).size(), 2u);
}

TEST_F(BuildScreenTest, TheCameraGlidesToTheAnchorOfTheChosenTab) {
  Store(Data::UnlockedFurniture,
        std::vector<UnlockedRewardInfo>{Owned(FT::Bed, {}, 0, true), Owned(FT::Chair, {1}, 0, false)});
  BuildRig rig({FT::Bed, FT::Chair});
  rig.Start(engine);
  // Areas follow the order of the types given to the rig: Bed is 0 and Chair is 1, the same number
  // the manager keeps as its current index.
  hf::Node* chairPoint = rig.map->GetChild(1)->Find("CameraPoint");
  hf::Vector3 before = rig.camera->Position();

  // A tab chosen while the panel is closed still moves the camera.
  rig.Tab(FT::Chair)->GetComponent<hf::Toggle>()->SetIsOn(true);
  EXPECT_EQ(rig.manager->nowSwitchIndex, 1);
  EXPECT_EQ(rig.camera->Parent(), chairPoint);
  // Changing the parent must keep the world position. If the local position were kept instead, the
  // camera would jump before the glide began.
  EXPECT_LT(hf::Vector3::Distance(rig.camera->Position(), before), 1e-3f) << "re-parented in place, then glides";
  // The glide must still be running after 0.15 seconds and be over after 0.4 seconds in total.
  engine.RunSeconds(0.15);
  EXPECT_FALSE(SamePlace(rig.camera, chairPoint)) << "half way";
  engine.RunSeconds(0.25);
  EXPECT_TRUE(SamePlace(rig.camera, chairPoint));

  // A new glide replaces a running one.
  rig.manager->SwitchCameraPoint(rig.defaultPoint);
  engine.RunSeconds(0.1);
  // Comes 0.1 seconds into the other glide. If that one went on, both would move the camera and it
  // could end away from the chair's point.
  rig.manager->SwitchCameraPoint(chairPoint);
  engine.RunSeconds(0.4);
  EXPECT_TRUE(SamePlace(rig.camera, chairPoint));
  // Kill returns how many tweens it ended, so 0 means that none with this name was left.
  EXPECT_EQ(hf::Tweens::Kill("SwitchAnim"), 0) << "nothing left gliding";

  rig.Tab(FT::Bed)->GetComponent<hf::Toggle>()->SetIsOn(true);
  EXPECT_EQ(rig.manager->nowSwitchIndex, 0);
}

TEST_F(BuildScreenTest, ThePanelSlidesInAndOutOnOneKeptTween) {
  BuildRig rig({FT::Bed});
  rig.Start(engine);
  auto* panel = hf::RectTransform::Of(rig.panel);
  rig.manager->OpenSwitchFurniture();
  // Kept for comparison with the manager's tween after closing and opening again.
  hf::Tween slide = rig.manager->switchUiAnim;
  // Long enough for the slide to be under way but not finished, so the button must still be
  // hidden.
  engine.RunSeconds(0.2);
  EXPECT_FALSE(rig.closeBtn->ActiveSelf()) << "shown once the panel is in";
  engine.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 400) << "half the panel's height";
  EXPECT_TRUE(rig.closeBtn->ActiveSelf());

  rig.manager->CloseSwitchFurniture();
  // Closing hides the button and changes the camera's parent at once, while opening shows the
  // button only after the slide.
  EXPECT_FALSE(rig.closeBtn->ActiveSelf());
  EXPECT_EQ(rig.camera->Parent(), rig.defaultPoint);
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -400);
  EXPECT_TRUE(SamePlace(rig.camera, rig.defaultPoint));

  rig.manager->OpenSwitchFurniture();
  // Opening an opening panel must change nothing: it still ends at 400 and not further up.
  rig.manager->OpenSwitchFurniture();
  EXPECT_EQ(rig.manager->switchUiAnim, slide) << "the same tween every time";
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 400);
}

TEST_F(BuildScreenTest, LeavingTheSceneClearsThePools) {
  Store(Data::UnlockedFurniture, std::vector<UnlockedRewardInfo>{Owned(FT::Bed, {1}, 0, true)});
  BuildRig rig({FT::Bed});
  rig.Start(engine);
  rig.ItemToggle(FT::Bed, 1)->SetIsOn(true);
  EXPECT_EQ(ObjectPool::Instance().PoolSize("SwitchEffect"), 1u);
  // Activating another scene is the trigger. The list of names is checked as well, because the
  // pools themselves must go and not just the objects in them.
  engine.ActivateScene(engine.NewScene("Level01", 1));
  EXPECT_EQ(ObjectPool::Instance().PoolSize("SwitchEffect"), 0u);
  EXPECT_TRUE(ObjectPool::Instance().Names().empty());
}

TEST_F(BuildScreenTest, ValidateNamesWhatTheSceneLacks) {
  BuildRig rig({FT::Bed, FT::Chair});
  // Builds the scene without starting it, so the checks see the models as they were placed.
  rig.Build(engine);
  hf::ValidationReport report;
  rig.manager->Validate(report);
  // The rig holds only two of the eleven types.
  bool namesMissingType = false;
  // The other absent types may be reported too, so the test looks for one fault by a part of its
  // text instead of comparing the whole report.
  for (auto& f : report.Faults()) namesMissingType |= f.find("\"Toy/Models\"") != std::string::npos;
  EXPECT_TRUE(namesMissingType);

  hf::ValidationReport lists;
  rig.List(FT::Bed)->Validate(lists);
  EXPECT_TRUE(lists.Ok()) << (lists.Faults().empty() ? "" : lists.Faults()[0]);
  // Shown after the first report was taken; the new report below then has this model as a further
  // reason for a fault.
  rig.Model(FT::Bed, 1)->SetActive(true);
  hf::ValidationReport shown;
  rig.manager->Validate(shown);
  bool namesShownModel = false;
  for (auto& f : shown.Faults())
    namesShownModel |= f.find("Bed1: BuildManager: furniture models must start hidden") != std::string::npos;
  EXPECT_TRUE(namesShownModel);
}

}  // namespace
