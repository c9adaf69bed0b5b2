// Every level of the real content, loaded headless at two screen sizes and left at rest: the
// start prompts the trace reports lie inside the screen and apart from each other.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppSupport.h"
#include "engine/storage/PrefStore.h"
#include "support/Cases.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the game once for each pair of level and screen size, from a save prepared to open at that
// level. Six seconds of game time let the level settle; the prompt rectangles last traced are then
// read back and compared with the screen and pairwise with each other. A Case supplies the level,
// the size and the name under which the pair is reported.
struct Case {
  int level;
  hftest::ScreenSize screen;
  std::string Name() const {
    // "Level01_" needs nine characters with its terminator, so 16 are enough for the levels used
    // here.
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d_", level);
    return name + screen.Name();
  }
  friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.Name(); }
};

std::vector<Case> AllLevels() {
  std::vector<Case> out;
  // Two sizes times forty levels make 80 cases.
  for (hftest::ScreenSize s : {hftest::ScreenSize{1080, 1920}, hftest::ScreenSize{1080, 2400}})
    for (int level = 1; level <= 40; ++level) out.push_back({level, s});
  return out;
}

struct Prompt {
  std::string task;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double time = 0;
};

// The prompt lines of the last report in the trace (they share their time).
std::vector<Prompt> LastReport(const std::vector<std::string>& lines) {
  std::vector<Prompt> all;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Prompt p;
    std::string kind;
    // The fields are read only if the second word is "prompt", and a line lacking one of them is
    // dropped.
    if (in >> p.time >> kind && kind == "prompt" && in >> p.task >> p.x0 >> p.y0 >> p.x1 >> p.y1) all.push_back(p);
  }
  std::vector<Prompt> last;
  // Comparing doubles for equality works because the same text parses to the same value. With no
  // prompts the loop body, and so all.back(), is never reached.
  for (const Prompt& p : all)
    if (p.time == all.back().time) last.push_back(p);
  return last;
}

class PromptsAtRest : public ::testing::TestWithParam<Case> {
 protected:
  hftest::ScratchDir scratch_{"homefix-prompts"};
  const fs::path dir_ = scratch_.Path();
};

TEST_P(PromptsAtRest, EveryPromptIsInsideTheScreenAndApartFromTheOthers) {
  // LevelIndex counts from 0: level 1 is stored as 0, level 40 as 39.
  const Case& c = GetParam();
  // A save whose progression stands at the level.
  hf::PrefStore::Open(dir_.string())->SetInt("LevelIndex", c.level - 1);
  const std::string size = c.screen.Name();
  hftest::Result r = hftest::RunProgram(HOMEFIX_EXE,
                                        {"--headless", "--trace", "--seed", "1", "--seconds", "6", "--size", size,
                                         "--data-dir", dir_.string()},
                                        dir_ / "out.txt", dir_ / "err.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Prompt> prompts = LastReport(r.OutLines());
  ASSERT_FALSE(prompts.empty()) << "no prompt was reported at rest\n" << r.out;
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(p.task);
    EXPECT_LT(p.x0, p.x1);
    EXPECT_LT(p.y0, p.y1);
    EXPECT_GE(p.x0, 0);
    EXPECT_GE(p.y0, 0);
    EXPECT_LE(p.x1, c.screen.width);
    EXPECT_LE(p.y1, c.screen.height);
  }
  for (size_t i = 0; i < prompts.size(); ++i)
    for (size_t j = i + 1; j < prompts.size(); ++j) {
      const Prompt &a = prompts[i], &b = prompts[j];
      // The comparisons are strict, so boxes that merely share an edge pass: 0 to 100 and 100 to
      // 200 do not overlap.
      bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      EXPECT_FALSE(overlap) << a.task << " overlaps " << b.task;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PromptsAtRest, ::testing::ValuesIn(AllLevels()),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
