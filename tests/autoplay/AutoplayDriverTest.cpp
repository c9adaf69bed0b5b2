// The driver's verdicts from what the trace tells it, in an engine with an
// empty scene: when a run counts as stuck, and what keeps it going.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/autoplay/AutoplayDriver.h"

namespace {

struct StuckCase {
  const char* name;
  std::vector<std::string> lines;  // fed in order, with their time fields
  double updateAt;                 // game time of the one Update after them
  const char* stuckLine;           // expected "autoplay stuck ..." detail, or null for none
};
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class AutoplayDriverTest : public ::testing::TestWithParam<StuckCase> {
 protected:
  void SetUp() override {
    hf::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  }
  void TearDown() override { hf::Trace::SetSink(nullptr); }

  hf::Engine engine;
  std::vector<std::string> trace;
};

TEST_P(AutoplayDriverTest, ReportsStuckOnce) {
  const StuckCase& c = GetParam();
  AutoplayDriver driver;
  for (const std::string& line : c.lines) driver.OnTraceLine(line);
  driver.Update(c.updateAt, engine.GetInput());
  driver.Update(c.updateAt + 1, engine.GetInput());
  std::vector<std::string> stuck;
  for (const std::string& line : trace)
    if (line.find(" autoplay stuck ") != std::string::npos) stuck.push_back(line.substr(line.find("stuck ") + 6));
  if (!c.stuckLine) {
    EXPECT_FALSE(driver.Failed());
    EXPECT_TRUE(stuck.empty()) << stuck.front();
  } else {
    EXPECT_TRUE(driver.Failed());
    ASSERT_EQ(stuck.size(), 1u);  // one line however long the run goes on
    EXPECT_EQ(stuck[0], c.stuckLine);
  }
  // A failed driver queues nothing more.
  if (driver.Failed()) {
    EXPECT_FALSE(engine.GetInput().HasPendingEvents());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, AutoplayDriverTest,
    ::testing::Values(
        StuckCase{"TaskNobodyPlays", {"3.000 task Oven start"}, 4, "Oven (no strategy plays it)"},
        StuckCase{"LostOverAndOver",
                  {"1.0 task Oven lost", "2.0 task Oven lost", "3.0 task Oven lost", "4.0 task Oven lost",
                   "5.0 task Oven lost", "6.0 task Oven lost", "7.0 task Oven lost", "8.0 task Oven lost"},
                  9, "Oven (lost 8 times)"},
        StuckCase{"LostThenWon", {"1.0 task Oven lost", "2.0 task Oven lost", "3.0 task Oven won"}, 4, nullptr},
        StuckCase{"NothingHappensForLong", {}, 301, "in Untitled (nothing moved on for 300 s)"},
        StuckCase{"SceneLinesKeepItGoing", {"200.0 scene 2 Level02", "450.0 scene 3 Level03"}, 500, nullptr},
        StuckCase{"OtherLinesDoNot", {"200.0 sound Check", "450.0 event OnLevelDone true"}, 500,
                  "in Untitled (nothing moved on for 300 s)"}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

}  // namespace
