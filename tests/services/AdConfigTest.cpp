/*
 * Checks how advertising unit ids get from the configuration asset to the advertisement objects,
 * and what is reported when the asset is missing or incomplete. The first test starts the services
 * prefab once per release setting and compares the resulting unit ids with those of the loaded
 * asset; the second reads the load error and the faults gathered in a report.
 */
#include <string>

#include "engine/data/Validation.h"
#include "services/AdsSupport.h"

using hftest::AdsTest;
using hftest::QuickAds;

namespace {

class AdConfigTest : public AdsTest {};

TEST_F(AdConfigTest, TheReleaseSwitchPicksProductionOrTestUnitsFromTheConfiguration) {
  std::string error;
  auto ids = hf::Assets::Load<AdUnitIds>(AdUnitIds::kDefaultName, &error);
  ASSERT_TRUE(ids) << error;
  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "release" : "test");
    hf::Engine fresh;
    hf::AdNetwork::Get().Configure(QuickAds(hf::AdMode::Off));
    hf::Node* root = hf::Prefabs::Instantiate("Services");
    AdsManager* manager = root->Find("Ads")->GetComponent<AdsManager>();
    // Set before Step, because the managers start on the first frame and the advertisements get
    // their ids then.
    manager->adIsRelease = release;
    fresh.Step();
    AdMobManager* wrapper = manager->adMob.Get();
    ASSERT_TRUE(wrapper->rewardedAd && wrapper->interstitialAd);
    EXPECT_EQ(wrapper->rewardedAd->UnitId(), ids->Rewarded(release));
    EXPECT_EQ(wrapper->interstitialAd->UnitId(), ids->Interstitial(release));
    EXPECT_FALSE(wrapper->rewardedAd->UnitId().empty());
    // Were both ids equal, the checks above would pass whichever way the switch was read.
    EXPECT_NE(ids->Rewarded(true), ids->Rewarded(false));
  }
}

TEST_F(AdConfigTest, AMissingOrIncompleteConfigurationIsNamed) {
  std::string error;
  EXPECT_FALSE(hf::Assets::Load<AdUnitIds>("NoSuchUnits", &error));
  EXPECT_NE(error.find("ads/NoSuchUnits.json"), std::string::npos) << error;

  auto partial = std::make_shared<AdUnitIds>();
  partial->rewardedRelease = "homefix-live/rewarded";
  auto* wrapper = engine.CreateNode("Ads")->AddComponent<AdMobManager>();
  wrapper->adUnits = partial;
  hf::ValidationReport report;
  wrapper->Validate(report);
  // One id is filled in, which leaves three faults; the first names interstitialRelease.
  ASSERT_EQ(report.Faults().size(), 3u);
  EXPECT_NE(report.Faults()[0].find("interstitialRelease is empty"), std::string::npos) << report.Faults()[0];
}

}  // namespace
