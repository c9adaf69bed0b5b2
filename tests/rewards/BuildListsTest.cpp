// The furniture lists of the build screen: the single-choice lists, the Other
// list with its two stored lists, and the "new" marks on items.

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "rewards/RewardRig.h"

using rewardtest::BuildRig;
using rewardtest::HubLog;
using rewardtest::Owned;
using rewardtest::Piece;
using FT = FurnitureType;

namespace {

// Fixture whose tests fill the preferences first and start the rig afterwards, so that the screen
// restores its lists from the stored records. From then on a test picks items through their
// toggles, or calls a list directly, and compares what follows: the toggles that are on, the
// models that show, the events in the log and the records written back.
class BuildListsTest : public rewardtest::RewardTest {
 protected:
  /// Starts a build screen whose store holds `owned` (and `fresh` as new furniture).
  BuildRig& Start(std::vector<UnlockedRewardInfo> owned, std::vector<LevelRewardInfo> fresh = {}) {
    Store(Data::UnlockedFurniture, owned);
    // Without new furniture the key is left unwritten, instead of holding a list with no entries.
    if (!fresh.empty()) Store(Data::NewFurniture, fresh);
    rig.Start(engine);
    return rig;
  }
  // Gives positions in the list, not variants, in ascending order. Each child must carry a Toggle,
  // because the component is used without a null check.
  std::vector<int> OnItems(FT t) const {
    std::vector<int> on;
    hf::Node* content = rig.Content(t);
    for (int i = 0; i < content->ChildCount(); ++i)
      if (content->GetChild(i)->GetComponent<hf::Toggle>()->IsOn()) on.push_back(i);
    return on;
  }
  // Reads the choice back from the preferences, not from the screen, so it proves that the pick
  // was saved. The first record of the type counts; -1 means there is none and can't be mistaken
  // for a position.
  int StoredChoice(FT t) {
    for (auto& r : Stored<UnlockedRewardInfo>(Data::UnlockedFurniture))
      if (r.furnitureType == t) return r.switchIndex;
    return -1;
  }

  BuildRig rig{{FT::Bed, FT::Chair, FT::Other}, 5};
};

TEST_F(BuildListsTest, ARecordBuildsOneItemPerVariantAndRestoresTheChoiceSilently) {
  HubLog hub;
  // Three variants and the pre-placed item make four children. The stored choice is a position: 2
  // means the second entry of {0, 1, 3}, which is variant 1, so model 1 shows.
  Start({Owned(FT::Chair, {0, 1, 3}, 2, false)});
  hf::Node* content = rig.Content(FT::Chair);
  ASSERT_EQ(content->ChildCount(), 4);
  EXPECT_EQ(OnItems(FT::Chair), (std::vector<int>{2}));
  EXPECT_EQ(rig.List(FT::Chair)->nowIndex, 2);
  EXPECT_EQ(rig.Shown(FT::Chair), (std::vector<int>{1})) << "the model of entry 1";
  const int indices[] = {0, 1, 3};
  // Position 0 is the pre-placed item, so entry p sits at position p + 1. Position 3 therefore
  // carries variant 3, and position 1 carries variant 0.
  for (int p = 0; p < 3; ++p) {
    hf::Node* item = content->GetChild(p + 1);
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(item->GetComponent<BuildItem>()->BuildIndex(), indices[p]);
    EXPECT_EQ(item->Find("Icon")->GetComponent<hf::Image>()->GetSprite(),
              IconManager::Instance()->GetIcon(FT::Chair, indices[p]));
    EXPECT_EQ(item->GetComponent<hf::Toggle>()->Group(), content->GetComponent<hf::ToggleGroup>());
  }
  // The log exists before the start, so it would also catch a switch event raised by restoring.
  // The 3 is the number of entries in the record.
  EXPECT_EQ(hub.lines, (std::vector<std::string>{"Init Chair 3"})) << "restoring raises nothing";
  EXPECT_TRUE(rig.Content(FT::Bed)->ChildCount() == 1) << "a type not owned keeps its list as placed";
}

TEST_F(BuildListsTest, AStoredChoiceBeyondTheItemsTurnsNoVariantOn) {
  // One variant gives positions 0 and 1, so choice 3 lies outside the list and the choice falls
  // back to position 0.
  Start({Owned(FT::Chair, {1}, 3, false)});
  EXPECT_EQ(rig.List(FT::Chair)->nowIndex, 0);
  EXPECT_EQ(OnItems(FT::Chair), (std::vector<int>{0})) << "the group keeps its last toggle on";
}

struct SwitchStep {
  // Position of the item in the list, which can differ from the variant it shows.
  int pick;
  std::vector<int> shown;
};
// A stored record, the models it shows at the start, and picks made one after another on the same
// screen, so each step begins where the last one ended.
struct SwitchCase {
  const char* what;
  UnlockedRewardInfo record;
  std::vector<int> shownAtStart;
  std::vector<SwitchStep> steps;
};

TEST_F(BuildListsTest, PickingAnItemSwitchesTheModelAndStoresTheChoice) {
  // Item 0 means model 0 when the type has a default and no model when it has none. For the chair,
  // item 1 is variant 0 and item 2 is variant 2, so picking item 0 hides everything although a
  // variant 0 is owned.
  const SwitchCase cases[] = {
      {"with a default model", Owned(FT::Bed, {1, 3}, 1, true), {1}, {{2, {3}}, {0, {0}}, {1, {1}}}},
      {"without a default model", Owned(FT::Chair, {0, 2}, 1, false), {0}, {{2, {2}}, {0, {}}, {2, {2}}}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before Start, which writes the case's record into the preferences installed
    // here.
    hf::Prefs::Install(nullptr);
    rig = BuildRig({FT::Bed, FT::Chair, FT::Other}, 5);
    HubLog hub;
    Start({c.record});
    FT t = c.record.furnitureType;
    EXPECT_EQ(rig.Shown(t), c.shownAtStart);
    for (const SwitchStep& step : c.steps) {
      // Drops the Init line of the start and the line of the previous pick, so the comparison
      // below proves that one pick raises exactly one event.
      hub.lines.clear();
      rig.ItemToggle(t, step.pick)->SetIsOn(true);
      EXPECT_EQ(rig.Shown(t), step.shown) << "pick " << step.pick;
      EXPECT_EQ(rig.List(t)->nowIndex, step.pick);
      // The position is stored, not the variant: pick 2 on the bed stores 2 while model 3 shows.
      EXPECT_EQ(StoredChoice(t), step.pick);
      EXPECT_EQ(hub.lines, (std::vector<std::string>{"Switch " + HubLog::Name(t) + " " + std::to_string(step.pick)}));
    }
  }
}

TEST_F(BuildListsTest, PickingTheSelectedItemAgainDoesNothing) {
  HubLog hub;
  Start({Owned(FT::Bed, {1}, 1, true)});
  // Any save would replace this marker, so finding it afterwards proves that nothing was written.
  hf::Prefs::SetString(Data::UnlockedFurniture, "untouched");
  // The first call names the position already chosen. The second reports an item going off, which
  // must not count as a choice of position 0.
  rig.List(FT::Bed)->SwitchFurniture(true, 1);
  rig.List(FT::Bed)->SwitchFurniture(false, 0);
  EXPECT_EQ(rig.Shown(FT::Bed), (std::vector<int>{1}));
  EXPECT_EQ(hf::Prefs::GetString(Data::UnlockedFurniture), "untouched");
  EXPECT_EQ(hub.lines, (std::vector<std::string>{"Init Bed 1"}));
  EXPECT_EQ(ObjectPool::Instance().PoolSize("SwitchEffect"), 0u) << "no effect either";
}

TEST_F(BuildListsTest, EachSwitchPlaysThePooledEffectAtTheTypesAnchor) {
  // Starts on position 0, so that both picks below are real changes and each asks for an effect.
  Start({Owned(FT::Bed, {1, 2}, 0, true)});
  hf::Node* anchor = rig.Effect(FT::Bed);
  rig.ItemToggle(FT::Bed, 1)->SetIsOn(true);
  ASSERT_EQ(anchor->ChildCount(), 1);
  hf::Node* effect = anchor->GetChild(0);
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_EQ(effect->LocalPosition(), hf::Vector3(0, 0, 0));
  EXPECT_EQ(effect->LocalScale(), hf::Vector3(1, 1, 1));
  // Lets the effect finish. If it were still playing at the second pick, the pool could not hand
  // out the same one again.
  engine.RunSeconds(1.0);
  EXPECT_FALSE(effect->ActiveSelf()) << "a finished effect hides and is free again";
  rig.ItemToggle(FT::Bed, 2)->SetIsOn(true);
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_EQ(ObjectPool::Instance().PoolSize("SwitchEffect"), 1u) << "reused, not copied again";
}

// One stored list holds item positions and the other holds the variants of the same items. The
// Other list has no pre-placed item, so position i is entry i: position 1 of {0, 2, 3} is variant
// 2, which is why {1} and {2} describe the same choice.
TEST_F(BuildListsTest, TheOtherListRestoresBothStoredListsAndKeepsThemInStep) {
  Store(Data::SwitchOtherFurniture, std::vector<int>{1});
  Store(Data::SwitchOtherSceneFurniture, std::vector<int>{2});
  HubLog hub;
  Start({Owned(FT::Other, {0, 2, 3}, 0, false)});
  BuildOtherContent* list = rig.OtherList();
  EXPECT_TRUE(list->isInit);
  ASSERT_EQ(rig.Content(FT::Other)->ChildCount(), 3);
  EXPECT_EQ(OnItems(FT::Other), (std::vector<int>{1}));
  EXPECT_EQ(rig.Shown(FT::Other), (std::vector<int>{2}));
  EXPECT_EQ(Stored<int>(Data::SwitchOtherFurniture), (std::vector<int>{1})) << "restoring stores nothing new";

  // On and off again from off: both lists as they were, the model hidden.
  rig.ItemToggle(FT::Other, 0)->SetIsOn(true);
  // Item 0 is variant 0, so 0 is appended to both stored lists, giving {1, 0} and {2, 0}. The
  // shown models come in model order instead.
  EXPECT_EQ(rig.Shown(FT::Other), (std::vector<int>{0, 2}));
  EXPECT_EQ(Stored<int>(Data::SwitchOtherFurniture), (std::vector<int>{1, 0}));
  EXPECT_EQ(Stored<int>(Data::SwitchOtherSceneFurniture), (std::vector<int>{2, 0}));
  rig.ItemToggle(FT::Other, 0)->SetIsOn(false);
  EXPECT_EQ(rig.Shown(FT::Other), (std::vector<int>{2}));
  EXPECT_EQ(Stored<int>(Data::SwitchOtherFurniture), (std::vector<int>{1}));
  EXPECT_EQ(Stored<int>(Data::SwitchOtherSceneFurniture), (std::vector<int>{2}));
  EXPECT_EQ(list->switchShowModels.size(), list->switchSceneModels.size());
  EXPECT_EQ(hub.lines, (std::vector<std::string>{"Init Other 3"})) << "the Other list raises no switch event";
}

TEST_F(BuildListsTest, TwoOtherEntriesOfOneVariantShareItsModel) {
  // Both items stand for variant 4, and what a pick does depends on the shared model. The first
  // pick shows it and stores position 0; the second finds it shown, hides it and takes variant 4
  // out of the scene list, while position 0 stays in the other list.
  Start({Owned(FT::Other, {4, 4}, 0, false)});
  rig.ItemToggle(FT::Other, 0)->SetIsOn(true);
  EXPECT_EQ(rig.Shown(FT::Other), (std::vector<int>{4}));
  rig.ItemToggle(FT::Other, 1)->SetIsOn(true);
  EXPECT_TRUE(rig.Shown(FT::Other).empty()) << "the second item turns the shared model off again";
  EXPECT_EQ(Stored<int>(Data::SwitchOtherFurniture), (std::vector<int>{0}));
  EXPECT_TRUE(Stored<int>(Data::SwitchOtherSceneFurniture).empty());
}

TEST_F(BuildListsTest, TheOtherEffectStaysWhereItWasPlacedWhenItsModelHides) {
  Start({Owned(FT::Other, {1}, 0, false)});
  // The anchor is below the model, so an effect left as its child would vanish together with the
  // model.
  hf::Node* anchor = rig.Model(FT::Other, 1)->Find("Effect");
  rig.ItemToggle(FT::Other, 0)->SetIsOn(true);
  rig.ItemToggle(FT::Other, 0)->SetIsOn(false);
  EXPECT_FALSE(rig.Model(FT::Other, 1)->ActiveSelf());
  // No time passes between the two picks, so the first effect is still playing and the second pick
  // needs one of its own. The template is a root with the same name and is left out.
  std::vector<hf::Node*> effects;
  for (int i = 0; i < engine.ActiveScene().RootCount(); ++i)
    if (engine.ActiveScene().GetRoot(i)->Name() == "SwitchEffect" &&
        engine.ActiveScene().GetRoot(i) != rig.effectTemplate)
      effects.push_back(engine.ActiveScene().GetRoot(i));
  ASSERT_EQ(effects.size(), 2u) << "detached: a root of the scene";
  for (hf::Node* e : effects) {
    EXPECT_TRUE(e->ActiveInHierarchy());
    EXPECT_LT(hf::Vector3::Distance(e->Position(), anchor->Position()), 1e-4f);
  }
}

TEST_F(BuildListsTest, SwitchingBeforeTheRestoreIsIgnored) {
  // With no Other record nothing is restored, so the list never becomes ready and the pick must
  // end before it writes the key.
  Start({});
  BuildOtherContent* list = rig.OtherList();
  EXPECT_FALSE(list->isInit);
  list->SwitchFurniture(0);
  EXPECT_FALSE(hf::Prefs::HasKey(Data::SwitchOtherFurniture));
}

struct MarkCase {
  const char* what;
  UnlockedRewardInfo record;
  // Variant named by the new furniture entry, to be matched against the variants of the items.
  int target;
  std::vector<int> marked;  // item positions whose "Tip" shows
};

TEST_F(BuildListsTest, NewBuildTipMarksTheMatchingItems) {
  // In the chair list {0, 2, 0} fills positions 1 to 3, so variant 0 is found at 1 and 3. In the
  // Other list the same entries fill positions 0 to 2, so it is found at 0 and 2.
  const MarkCase cases[] = {
      {"variant 0 in a single-choice list: never the pre-placed item",
       Owned(FT::Chair, {0, 2, 0}, 0, false),
       0,
       {1, 3}},
      {"variant 2 in a single-choice list", Owned(FT::Chair, {0, 2, 0}, 0, false), 2, {2}},
      {"variant 0 in the Other list: item 0 too", Owned(FT::Other, {0, 2, 0}, 0, false), 0, {0, 2}},
      {"no match", Owned(FT::Chair, {1}, 0, false), 3, {}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    hf::Prefs::Install(nullptr);
    rig = BuildRig({FT::Bed, FT::Chair, FT::Other}, 5);
    FT t = c.record.furnitureType;
    Start({c.record}, {Piece(t, c.target)});
    std::vector<int> marked;
    hf::Node* content = rig.Content(t);
    for (int i = 0; i < content->ChildCount(); ++i) {
      hf::Node* tip = content->GetChild(i)->Find("Tip");
      if (!tip->ActiveSelf()) continue;
      marked.push_back(i);
      EXPECT_TRUE(hf::Tweens::IsTweening(tip));
      EXPECT_EQ(content->GetChild(i)->GetComponent<BuildItem>()->GetFurnitureType(), t);
    }
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(BuildListsTest, TheFirstPickOfANewItemLowersTheTabCountOnce) {
  // The same variant twice in the new list: the item is marked twice.
  Start({Owned(FT::Chair, {2}, 0, false)}, {Piece(FT::Chair, 2), Piece(FT::Chair, 2)});
  BuildTab* tab = rig.TabOf(FT::Chair);
  // The count goes up once per new entry, even when two entries mark the same item.
  EXPECT_EQ(tab->newUnlockedNum, 2);
  // Created after the start, so the log holds only what the picks raise.
  HubLog hub;
  rig.ItemToggle(FT::Chair, 1)->SetIsOn(true);
  EXPECT_EQ(tab->newUnlockedNum, 1) << "handled once";
  EXPECT_FALSE(rig.Item(FT::Chair, 1)->Find("Tip")->ActiveSelf());
  EXPECT_TRUE(Stored<LevelRewardInfo>(Data::NewFurniture).empty()) << "both entries removed";
  EXPECT_TRUE(rig.Tab(FT::Chair)->Find("Tip")->ActiveSelf()) << "the tab keeps its tip for the visit";

  // Later picks of the same item change nothing more.
  rig.ItemToggle(FT::Chair, 0)->SetIsOn(true);
  rig.ItemToggle(FT::Chair, 1)->SetIsOn(true);
  EXPECT_EQ(tab->newUnlockedNum, 1);
  // Three picks raise a single Handle line, and it comes after the switch event of the pick that
  // caused it.
  EXPECT_EQ(hub.lines,
            (std::vector<std::string>{"Switch Chair 1", "Handle Chair -1", "Switch Chair 0", "Switch Chair 1"}));
}

}  // namespace
