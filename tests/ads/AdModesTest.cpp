// How the network answers in each mode, and how it treats bad settings.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ads/AdEventLog.h"
#include "support/Cases.h"

using namespace hf;
using hftest::AdEventLog;
using hftest::QuickAds;
using hftest::WaitPast;

namespace {

using Names = std::vector<std::string>;

// Gives a network its settings, lets it answer loads, and compares the answers with what the mode,
// seed and limits call for. Fill, Empty and Off are checked through logged events; for Flaky,
// FlakyRun turns a series of loads into a string of L and F that can be compared as a whole. The
// settings cases spoil a value and check both the error line and the value used instead. Failed
// builds the text the log gives a failure, so an expected answer can be written from its error
// code.
std::string Failed(AdErrorCode code) { return "failed:" + std::to_string(static_cast<int>(code)); }

struct ModeCase : hftest::Case {
  AdMode mode;
  AdKind kind;
  // The log entry that each load must produce, without a unit prefix, so the three objects of a
  // case write identical entries.
  std::string answer;
  bool loaded;
};

class AdModeAnswer : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AdModeAnswer, EveryLoadGetsTheModesAnswer) {
  const ModeCase& c = GetParam();
  AdEventLog log;
  AdNetwork network(QuickAds(c.mode));
  // Keeps the objects, so that each can be asked for its state after all have answered.
  std::vector<std::shared_ptr<AdObject>> ads;
  for (const char* unit : {"u1", "u2", "u3"}) {
    if (c.kind == AdKind::Rewarded) {
      auto a = network.CreateRewarded(unit);
      a->SetEvents(log.Rewarded());
      ads.push_back(a);
    } else {
      auto a = network.CreateInterstitial(unit);
      a->SetEvents(log.Interstitial());
      ads.push_back(a);
    }
    ads.back()->Load();
  }
  ASSERT_TRUE(log.WaitFor(c.answer, 3));
  // The third answer is already in; the extra wait lets a surplus event show up, which the exact
  // comparison below would then catch.
  WaitPast(network, 0.05);
  EXPECT_EQ(log.Names(), Names(3, c.answer));
  for (auto& a : ads) EXPECT_EQ(a->IsLoaded(), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdModeAnswer,
    ::testing::Values(ModeCase{"FillRewarded", AdMode::Fill, AdKind::Rewarded, "loaded", true},
                      ModeCase{"FillInterstitial", AdMode::Fill, AdKind::Interstitial, "loaded", true},
                      ModeCase{"EmptyRewarded", AdMode::Empty, AdKind::Rewarded, Failed(AdErrorCode::NoFill), false},
                      ModeCase{"EmptyInterstitial", AdMode::Empty, AdKind::Interstitial,
                               Failed(AdErrorCode::NoFill), false}),
    hftest::CaseName());

TEST(AdModes, EmptyModeFailsWithANoFillMessage) {
  AdEventLog log;
  AdNetwork network(QuickAds(AdMode::Empty));
  std::mutex mutex;
  AdError seen;
  auto ad = network.CreateRewarded("r");
  RewardedAdEvents events = log.Rewarded();
  // The error is stored before "failed" is logged, so once the test's wait returns, seen is filled
  // in. The mutex is needed because the handler runs on the network's thread.
  events.failedToLoad = [&](const AdError& e) {
    {
      std::lock_guard lock(mutex);
      seen = e;
    }
    log.Add("failed");
  };
  ad->SetEvents(events);
  ad->Load();
  ASSERT_TRUE(log.WaitFor("failed"));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.code, AdErrorCode::NoFill);
  EXPECT_NE(seen.message.find("No fill"), std::string::npos) << seen.message;
}

TEST(AdModes, OffModeStaysSilentEvenAfterTheModeChanges) {
  AdEventLog log;
  AdNetwork network(QuickAds(AdMode::Off));
  auto rewarded = network.CreateRewarded("r");
  auto interstitial = network.CreateInterstitial("i");
  rewarded->SetEvents(log.Rewarded());
  interstitial->SetEvents(log.Interstitial());
  // The initialisation callback is requested too, and the empty log below shows that Off mode
  // keeps even that one back.
  network.Initialize([&log] { log.Add("initialised"); });
  rewarded->Load();
  interstitial->Load();
  // Off mode sends nothing at all, so the only way to wait past its would-be answers
  // is to switch modes and let a later initialisation mark the time.
  network.SetMode(AdMode::Fill, 7);
  WaitPast(network, 0.05);
  // Requests made while the mode was Off stay unanswered after the switch to Fill; the new mode
  // doesn't revive them.
  EXPECT_TRUE(log.Names().empty());
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(rewarded->Show());
}

/// Outcomes of `loads` loads of one unit, one after the other: 'L' loaded, 'F' failed.
std::string FlakyRun(const AdNetworkSettings& settings, int loads, Names* failures = nullptr) {
  // Closings go to a log of their own, so answers gains one entry per load and its size tells
  // which load has been answered.
  AdEventLog answers, closings;
  AdNetwork network(settings);
  auto ad = network.CreateRewarded("flaky-unit");
  RewardedAdEvents events;
  events.loaded = [&] { answers.Add("L"); };
  events.failedToLoad = [&](const AdError& e) { answers.Add(Failed(e.code)); };
  events.closed = [&] { closings.Add("closed"); };
  ad->SetEvents(events);
  std::string outcomes;
  int shown = 0;
  for (int i = 0; i < loads; ++i) {
    ad->Load();
    // Load number i is answered once the log holds i + 1 entries: the first load, i = 0, waits for
    // one.
    if (!answers.WaitForEntries(static_cast<size_t>(i + 1))) {
      // A fatal ASSERT needs a function that returns void. This one returns a string, so it
      // records the failure and leaves the loop with the outcomes so far.
      ADD_FAILURE() << "load " << i << " got no answer";
      break;
    }
    // Only one load is under way at a time, so the newest entry is the answer to this one.
    std::string last = answers.Names().back();
    if (last == "L") {
      outcomes += 'L';
      // Shown and closed, so the object may load again.
      EXPECT_TRUE(ad->Show());
      // Earlier closings stay in the log, so the count waited for grows with each showing.
      EXPECT_TRUE(closings.WaitFor("closed", ++shown));
    } else {
      outcomes += 'F';
      if (failures) failures->push_back(last);
    }
  }
  return outcomes;
}

TEST(AdModes, FlakyMixesAnswersAsTheSeedDecidesAndCapsFailuresInARow) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    AdNetworkSettings s = QuickAds(AdMode::Flaky);
    s.seed = seed;
    // Showings end at once, so 16 loads in a row don't add up to a long test.
    s.showSeconds = 0;
    Names failures;
    std::string run = FlakyRun(s, 16, &failures);
    EXPECT_NE(run.find('L'), std::string::npos) << run;
    EXPECT_NE(run.find('F'), std::string::npos) << run;
    // The cap isn't set here, so the limit of 3 comes from the settings QuickAds returns. Four
    // failures side by side would break it.
    EXPECT_EQ(run.find("FFFF"), std::string::npos) << "more than 3 failures in a row: " << run;
    for (auto& f : failures)
      EXPECT_TRUE(f == Failed(AdErrorCode::NoFill) || f == Failed(AdErrorCode::NetworkError)) << f;
    // FlakyRun builds a new network each time, so the seed's sequence starts again from its
    // beginning.
    EXPECT_EQ(FlakyRun(s, 16), run) << "the same seed answers the same";
  }
}

TEST(AdModes, FlakyRunsDifferBetweenSeeds) {
  AdNetworkSettings a = QuickAds(AdMode::Flaky);
  a.showSeconds = 0;
  // Copied after showSeconds is set, so the two settings differ in nothing but the seed.
  AdNetworkSettings b = a;
  a.seed = 11;
  b.seed = 12;
  EXPECT_NE(FlakyRun(a, 16), FlakyRun(b, 16));
}

struct ChanceCase : hftest::Case {
  double chance;
  // The largest number of failures in a row; 0 means there is no cap.
  int cap;
  std::string expected;
};

class FlakyChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(FlakyChance, ChanceAndCapShapeTheRun) {
  AdNetworkSettings s = QuickAds(AdMode::Flaky);
  s.showSeconds = 0;
  s.flakyFailChance = GetParam().chance;
  s.flakyMaxFailuresInARow = GetParam().cap;
  // The expected string also sets how many loads are made: "FFLFFLF" asks for seven.
  EXPECT_EQ(FlakyRun(s, static_cast<int>(GetParam().expected.size())), GetParam().expected);
}

// With chance 1 and cap 2, loads one and two fail, the third is forced to succeed and the count
// starts over, which gives FFL, FFL, F. With cap 0 nothing stops the failures.
INSTANTIATE_TEST_SUITE_P(Extremes, FlakyChance,
                         ::testing::Values(ChanceCase{"NeverFails", 0, 3, "LLLLLL"},
                                           ChanceCase{"AlwaysFailsButCapped", 1, 2, "FFLFFLF"},
                                           ChanceCase{"AlwaysFailsUncapped", 1, 0, "FFFFFF"}),
                         hftest::CaseName());

struct BadSetting : hftest::Case {
  // Should break one rule only, because the test expects exactly one error line from the
  // constructor.
  std::function<void(AdNetworkSettings&)> spoil;
  std::string error;
  // Tells whether the settings the network reports back hold the replacement value.
  std::function<bool(const AdNetworkSettings&)> fixed;
};

class AdSettingsCheck : public ::testing::TestWithParam<BadSetting> {};

TEST_P(AdSettingsCheck, ABadValueIsReportedAndReplaced) {
  hftest::ErrorCapture errors;
  AdNetworkSettings s = QuickAds();
  GetParam().spoil(s);
  AdNetwork network(s);
  EXPECT_EQ(errors.Lines(), Names{GetParam().error});
  EXPECT_TRUE(GetParam().fixed(network.Settings()));

  // Configure checks the same way.
  network.Configure(s);
  // The local settings still carry the bad value, so Configure adds a second line to the
  // constructor's one.
  EXPECT_EQ(errors.Lines().size(), 2u);
  EXPECT_TRUE(GetParam().fixed(network.Settings()));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AdSettingsCheck,
    ::testing::Values(
        BadSetting{"NegativeShow", [](auto& s) { s.showSeconds = -2; },
                   "ads settings: showSeconds is -2 s, below 0; using 0",
                   [](const auto& s) { return s.showSeconds == 0; }},
        BadSetting{"NotANumberInit", [](auto& s) { s.initSeconds = std::nan(""); },
                   "ads settings: initSeconds is not a number; using 0",
                   [](const auto& s) { return s.initSeconds == 0; }},
        BadSetting{"LoadRangeUpsideDown",
                   [](auto& s) {
                     // Both ends are set, so the case doesn't depend on the range QuickAds gives.
                     // Each value is fine alone; only their order is wrong, and the maximum is
                     // raised to the minimum.
                     s.loadSecondsMin = 0.5;
                     s.loadSecondsMax = 0.2;
                   },
                   "ads settings: loadSecondsMax 0.2 is below loadSecondsMin 0.5; using 0.5",
                   [](const auto& s) { return s.loadSecondsMin == 0.5 && s.loadSecondsMax == 0.5; }},
        BadSetting{"LoadLongerThanADay", [](auto& s) { s.loadSecondsMax = 1e300; },
                   "ads settings: loadSecondsMax is 1e+300 s, longer than a day; using 86400",
                   [](const auto& s) { return s.loadSecondsMax == 86400; }},
        BadSetting{"ChanceAboveOne", [](auto& s) { s.flakyFailChance = 1.5; },
                   "ads settings: flakyFailChance 1.5 is outside 0..1; using 1",
                   [](const auto& s) { return s.flakyFailChance == 1; }},
        BadSetting{"NegativeCap", [](auto& s) { s.flakyMaxFailuresInARow = -1; },
                   "ads settings: flakyMaxFailuresInARow -1 is below 0; using 0 (no cap)",
                   [](const auto& s) { return s.flakyMaxFailuresInARow == 0; }},
        BadSetting{"UnknownMode", [](auto& s) { s.mode = static_cast<AdMode>(9); },
                   "ads settings: mode 9 is not a mode; using fill",
                   [](const auto& s) { return s.mode == AdMode::Fill; }}),
    hftest::CaseName());

TEST(AdModes, ModeNamesReadBackAndNothingElseParses) {
  for (AdMode m : {AdMode::Fill, AdMode::Empty, AdMode::Flaky, AdMode::Off}) {
    // Starts from a mode other than the one being parsed, Off for most and Fill for Off itself, so
    // a parse that writes nothing can't pass.
    AdMode parsed = AdMode::Off == m ? AdMode::Fill : AdMode::Off;
    EXPECT_TRUE(ParseAdMode(AdModeName(m), parsed)) << AdModeName(m);
    EXPECT_EQ(parsed, m);
  }
  // Names must match exactly: a capital letter, a similar word, a trailing blank and an empty text
  // are all refused.
  for (const char* bad : {"", "Fill", "full", "off "}) {
    AdMode parsed = AdMode::Flaky;
    EXPECT_FALSE(ParseAdMode(bad, parsed)) << '"' << bad << '"';
    // A failed parse leaves the caller's value as it was, so a default set beforehand survives.
    EXPECT_EQ(parsed, AdMode::Flaky);
  }
}

}  // namespace
