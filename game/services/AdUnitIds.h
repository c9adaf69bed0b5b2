#pragma once
// The advertisement unit identifiers: one production and one test identifier
// per kind. Configuration, read from content/ads/<name>.json:
//
//   {"interstitialRelease": "...", "rewardedRelease": "...",
//    "interstitialTest": "...", "rewardedTest": "..."}

#include <string>

#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"

struct AdUnitIds : hf::Asset {
  /// The asset AdMobManager reads when its scene names none.
  static constexpr const char* kDefaultName = "AdUnits";

  std::string interstitialRelease;
  std::string rewardedRelease;
  std::string interstitialTest;
  std::string rewardedTest;
  HF_RECORD(AdUnitIds, interstitialRelease, rewardedRelease, interstitialTest, rewardedTest)

  /// `release` selects the production identifier, otherwise the test one.
  const std::string& Interstitial(bool release) const { return release ? interstitialRelease : interstitialTest; }
  const std::string& Rewarded(bool release) const { return release ? rewardedRelease : rewardedTest; }
};
