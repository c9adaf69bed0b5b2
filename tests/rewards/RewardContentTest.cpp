// The shipped furniture content: the build scene, the icon lists and the
// reward panel agree with each other, pass their checks, and carry a piece
// from a won level into the decorated room.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/data/Asset.h"
#include "engine/data/Validation.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneValidation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/rewards/LevelReward.h"
#include "rewards/RewardRig.h"

using FT = FurnitureType;

namespace {

// Taken from the enum's own name table on first use and then kept, so a type added to the enum is
// covered by the tests below without a change here.
const std::vector<FT>& AllTypes() {
  static const std::vector<FT> types = [] {
    std::vector<FT> t;
    for (auto& e : HfEnumNames(static_cast<FT*>(nullptr))) t.push_back(e.value);
    return t;
  }();
  return types;
}

// Returns the whole file as text. A file that can't be opened gives an empty string, so the
// failure appears where the text is loaded.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(HOMEFIX_TEST_FIXTURES) + "/rewards/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Checks the components of a node before those of its children and collects all faults in one
// report, so a failing test lists them together.
void ValidateTree(const hf::Node* n, hf::ValidationReport& report) {
  for (auto& c : n->Components()) c->Validate(report);
  for (int i = 0; i < n->ChildCount(); ++i) ValidateTree(n->GetChild(i), report);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Works on the shipped content instead of a rig. The reward list is read from the panel prefab,
// the build scene is loaded and made active, and the helpers find models and tabs by paths that
// contain the enum's name for the type. Renaming such a node or enum value therefore breaks the
// tests. Saved preferences are what carries a piece from a level into the room.
class RewardContentTest : public rewardtest::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // Set before any test body runs, because the scene and prefab names used below are relative to
    // this folder.
    hf::Assets::SetContentRoot(HOMEFIX_CONTENT_DIR);
  }

  /// The reward panel prefab's component, built into a scene that is not live.
  std::vector<LevelRewardInfo> RewardList() {
    auto scene = engine.NewScene("Probe", 0);
    hf::Node* holder = scene->CreateRoot("Menu");
    // Stands in for a level's menu: the panel refers to the Build/Tip node of the menu around it,
    // so that node has to exist before the panel is created.
    holder->CreateChild("Build")->CreateChild("Tip");
    hf::Node* panel = hf::Prefabs::Instantiate("RewardPanel", holder);
    EXPECT_NE(panel, nullptr);
    // Returned as a copy, independent of the panel. Without a panel the list is empty, so the
    // caller fails on its count instead of using a null pointer.
    return panel ? panel->GetComponent<LevelReward>()->allRewardInfos : std::vector<LevelRewardInfo>{};
  }

  void StartBuildScene() {
    auto result = hf::LoadSceneFile("scenes/Build.json", "Build", 41);
    ASSERT_TRUE(result.scene) << Lines(result.errors);
    EXPECT_TRUE(result.errors.empty()) << Lines(result.errors);
    // Hands the scene over to the engine, so result.scene must not be used after this line.
    engine.ActivateScene(std::move(result.scene));
  }
  // Gives null when the path doesn't exist; Shown uses the result unchecked and so needs a type
  // whose models are there.
  hf::Node* Models(FT t) {
    return engine.ActiveScene().Find(std::string("/FurnitureModel/") + hf::EnumName(t) + "/Models");
  }
  std::vector<int> Shown(FT t) {
    std::vector<int> out;
    hf::Node* models = Models(t);
    for (int i = 0; i < models->ChildCount(); ++i)
      if (models->GetChild(i)->ActiveSelf()) out.push_back(i);
    return out;
  }
  hf::Node* Tab(FT t) {
    return engine.ActiveScene().Find(std::string("/Canvas/SwitchContent/Tabs/") + hf::EnumName(t));
  }
};

TEST_F(RewardContentTest, TheBuildSceneLoadsAndPassesItsChecks) {
  auto faults = hf::SceneValidation::RunFile("scenes/Build.json", "Build", 41);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST_F(RewardContentTest, TheRewardPanelPassesItsChecksInsideALevelMenu) {
  auto result = hf::LoadSceneText(Fixture("RewardLevel.json"), "fixtures/rewards/RewardLevel.json", "Level01", 1);
  ASSERT_TRUE(result.scene);
  EXPECT_TRUE(result.errors.empty()) << Lines(result.errors);
  // The menu around it is the level's; the panel and everything below it are checked.
  hf::Node* panel = result.scene->Find("/Canvas/Menu/LevelReward");
  ASSERT_NE(panel, nullptr);
  hf::ValidationReport report;
  // Starts at the panel and not at the scene root, so faults of the simplified menu around it
  // don't count.
  ValidateTree(panel, report);
  EXPECT_TRUE(report.Ok()) << Lines(report.Faults());
  EXPECT_EQ(panel->GetComponent<LevelReward>()->BuildTip(), result.scene->Find("/Canvas/Menu/Build/Tip"));
}

// Cuts the values to whole numbers for the failure message; the overlap test uses the exact ones.
std::string Text(const hf::UiRect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + ", " + std::to_string(static_cast<int>(r.height)) + "]";
}

// A tap meant for one button of the end of a task must not land on the next one shown
// there (the offer's ad button once sat where Next comes up).
TEST_F(RewardContentTest, NoTwoButtonsOfTheEndOfATaskShareASpot) {
  auto result = hf::LoadSceneFile("scenes/Level01.json", "Level01", 1);
  ASSERT_TRUE(result.scene) << Lines(result.errors);
  engine.ActivateScene(std::move(result.scene));
  hf::Node* menu = engine.ActiveScene().Find("/LevelBase/Canvas/Menu");
  ASSERT_NE(menu, nullptr);
  // Paths below the menu. Next stands before Restart, and the exception in the pair loop relies on
  // that order.
  const char* buttons[] = {"SkipBtn",  "GameOver/Btn/NextBtn",      "GameOver/Btn/RestartBtn",
                           "LevelReward/RewardContent/AdBtn",      "LevelReward/RewardContent/NoThanks",
                           "LevelCompleted/Continue", "Build",    "Settings"};
  std::vector<std::pair<std::string, hf::UiRect>> shown;
  for (const char* path : buttons) {
    hf::Node* n = menu->Find(path);
    ASSERT_NE(n, nullptr) << path;
    // As it is once it has grown in: the panels' buttons start at scale 0.
    for (hf::Node* up = n; up != menu; up = up->Parent()) up->SetLocalScale(hf::Vector3::One());
    auto* rt = hf::RectTransform::Of(n);
    ASSERT_NE(rt, nullptr) << path;
    shown.emplace_back(path, rt->ScreenRect());
  }
  // The comparisons are strict, so buttons that merely touch pass: one ending at x 100 does not
  // overlap one starting at x 100.
  auto overlap = [](const hf::UiRect& a, const hf::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  // The second index starts after the first, so a button is never compared with itself and a pair
  // is looked at once.
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // Next ends a won task, Restart a lost one: never both.
      if (shown[i].first == "GameOver/Btn/NextBtn" && shown[j].first == "GameOver/Btn/RestartBtn") continue;
      EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
          << shown[i].first << " " << Text(shown[i].second) << " and " << shown[j].first << " " << Text(shown[j].second);
    }
}

TEST_F(RewardContentTest, EveryTypeHasNamedModelsWithThreeVariantsOrMore) {
  StartBuildScene();
  for (FT t : AllTypes()) {
    hf::Node* models = Models(t);
    ASSERT_NE(models, nullptr) << hf::EnumName(t);
    // Variants 0, 1 and 2 must exist at least. Each also needs children, since a node with no
    // parts would leave the room looking as if nothing had been chosen.
    EXPECT_GE(models->ChildCount(), 3) << hf::EnumName(t);
    for (int i = 0; i < models->ChildCount(); ++i)
      EXPECT_GT(models->GetChild(i)->ChildCount(), 0) << hf::EnumName(t) << " variant " << i << " has parts";
  }
}

TEST_F(RewardContentTest, ARoomOpenedBeforeAnyLevelShowsTheDefaultFurnitureAndTheirTabs) {
  StartBuildScene();
  // These types show variant 0 and a tab with nothing stored. All others must show no model and
  // keep their tab hidden.
  const std::set<FT> defaults{FT::Bed, FT::Floor, FT::Wall, FT::Curtain, FT::Window};
  for (FT t : AllTypes()) {
    bool owned = defaults.count(t) > 0;
    EXPECT_EQ(Shown(t), owned ? std::vector<int>{0} : std::vector<int>{}) << hf::EnumName(t);
    EXPECT_EQ(Tab(t)->ActiveSelf(), owned) << hf::EnumName(t);
  }
}

TEST_F(RewardContentTest, TabsCanBeToldApartByIconAndLabel) {
  StartBuildScene();
  // A set drops repeats, so its size equals the number of types only when no two tabs share an
  // icon name or a label.
  std::set<std::string> icons, labels;
  for (FT t : AllTypes()) {
    hf::Node* tab = Tab(t);
    ASSERT_NE(tab, nullptr) << hf::EnumName(t);
    auto sprite = tab->Find("Icon")->GetComponent<hf::Image>()->GetSprite();
    ASSERT_TRUE(sprite && sprite->texture && sprite->texture->width > 0) << hf::EnumName(t);
    icons.insert(sprite->Name());
    labels.insert(tab->Find("Label")->GetComponent<hf::Text>()->GetText());
  }
  EXPECT_EQ(icons.size(), AllTypes().size());
  EXPECT_EQ(labels.size(), AllTypes().size());
}

TEST_F(RewardContentTest, TheRewardListCoversEveryTypeAndNamesOnlyPiecesThatExist) {
  // Read before the build scene starts, from a scene of its own that is never made active.
  std::vector<LevelRewardInfo> rewards = RewardList();
  EXPECT_GE(rewards.size(), 30u);
  StartBuildScene();
  const IconManager* icons = IconManager::Instance();
  ASSERT_NE(icons, nullptr);
  std::set<FT> types;
  std::set<std::pair<int, int>> seen;
  for (const LevelRewardInfo& r : rewards) {
    const char* name = hf::EnumName(r.furnitureType);
    types.insert(r.furnitureType);
    // The insert reports false when the pair of type and variant is already there, which exposes a
    // piece listed twice.
    EXPECT_TRUE(seen.insert({static_cast<int>(r.furnitureType), r.index}).second) << name << " " << r.index << " twice";
    // The index is a position among the type's models, so a variant beyond the last one fails here
    // before its icon is looked up.
    ASSERT_NE(Models(r.furnitureType)->GetChild(r.index), nullptr) << name << " " << r.index << " has no model";
    auto icon = icons->GetIcon(r.furnitureType, r.index);
    ASSERT_TRUE(icon && icon->texture && icon->texture->width > 0) << name << " " << r.index << " has no icon";
  }
  EXPECT_EQ(types.size(), AllTypes().size());
  EXPECT_TRUE(errors.empty()) << Lines(errors);
}

TEST_F(RewardContentTest, EveryVariantHasItsOwnIcon) {
  StartBuildScene();
  const IconManager* icons = IconManager::Instance();
  std::set<const hf::Sprite*> all;
  int count = 0;
  for (FT t : AllTypes()) {
    if (t == FT::Clock) continue;  // Clock's pieces share the first Other icon
    // Counts one per variant while the set keeps one per distinct sprite object; two variants
    // sharing an icon make the set smaller than the count.
    for (int i = 0; i < Models(t)->ChildCount(); ++i, ++count) all.insert(icons->GetIcon(t, i).get());
  }
  EXPECT_EQ(static_cast<int>(all.size()), count);
  EXPECT_EQ(icons->GetIcon(FT::Clock, 2), icons->GetIcon(FT::Other, 0));
}

TEST_F(RewardContentTest, APieceWonInALevelWaitsMarkedNewInTheRoom) {
  // Stored before the level is loaded, so that the reward panel can find it when the level ends.
  hf::Prefs::SetRecord(Data::LevelRewardData, LevelRewardData{0, 2, 3});
  auto level = hf::LoadSceneText(Fixture("RewardLevel.json"), "fixtures/rewards/RewardLevel.json", "Level01", 1);
  ASSERT_TRUE(level.scene);
  engine.ActivateScene(std::move(level.scene));
  LevelReward* reward = engine.FindComponent<LevelReward>();
  ASSERT_NE(reward, nullptr);
  // Copied, because the panel belongs to the level and must not be used once the build scene has
  // replaced it.
  const LevelRewardInfo piece = reward->allRewardInfos[0];
  BaseAction::LevelDone(true);
  // Gives the end of the level time to bring up the reward panel before its button is clicked.
  engine.RunSeconds(5);
  reward->adBtn->Click();  // advertisements off: granted at once
  engine.RunSeconds(1);
  EXPECT_TRUE(engine.ActiveScene().Find("/Canvas/Menu/Build/Tip")->ActiveSelf());

  // No object is handed over between the scenes; the piece reaches the room through the
  // preferences written when it was granted.
  StartBuildScene();
  hf::Node* tab = Tab(piece.furnitureType);
  EXPECT_TRUE(tab->ActiveSelf());
  EXPECT_TRUE(tab->Find("Tip")->ActiveSelf());
  hf::Node* content = engine.ActiveScene().Find(std::string("/Canvas/SwitchContent/Lists/") +
                                                hf::EnumName(piece.furnitureType) + "/Content");
  ASSERT_NE(content, nullptr);
  // The Other list has no pre-placed item, so the first piece won is at position 0; in the other
  // lists it follows that item at position 1.
  hf::Node* item = content->Find(piece.furnitureType == FT::Other ? "Item0" : "Item1");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Find("Tip")->ActiveSelf());
  EXPECT_EQ(item->GetComponent<BuildItem>()->BuildIndex(), piece.index);

  // Picking it shows its model and clears the marks.
  item->GetComponent<hf::Toggle>()->SetIsOn(true);
  EXPECT_TRUE(Models(piece.furnitureType)->GetChild(piece.index)->ActiveSelf());
  // This was the single new piece, so one pick takes the tab's count from 1 to 0 and hides its
  // tip.
  EXPECT_FALSE(tab->Find("Tip")->ActiveSelf());
  // The key stays, holding a list with no entries, instead of being deleted.
  EXPECT_EQ(hf::Prefs::GetString(Data::NewFurniture), "{\"target\":[]}");
}

}  // namespace
