// The autoplay on a slow machine: the built homefix executable, headless with every frame a
// tenth of a second long, plays each family's task in the first level that holds it to a win.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppSupport.h"
#include "autoplay/TraceRun.h"
#include "engine/storage/PrefStore.h"
#include "support/Cases.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(HOMEFIX_TEST_FIXTURES).parent_path().parent_path() / "content";

// A family by its task's node name in the trace, and the first level that holds it.
struct Family : hftest::Case {
  int level;
};

bool LevelHolds(int level, const std::string& task) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%02d.json", level);
  std::ifstream in(kContent / "scenes" / name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).find('"' + task + '"') !=
         std::string::npos;
}

class SlowFrames : public ::testing::TestWithParam<Family> {
 protected:
  hftest::ScratchDir scratch_{"homefix-slow"};
  const fs::path dir_ = scratch_.Path();
};

// The trace of an autoplay from `level` with frames `frameSeconds` long, up to the win of `task`
// or the autoplay's giving up; empty when the level does not hold the task.
std::vector<hftest::TraceLine> PlayTask(const fs::path& dir, int level, const std::string& task,
                                        const char* frameSeconds) {
  if (!LevelHolds(level, task)) return {};
  hf::PrefStore::Open(dir.string())->SetInt("LevelIndex", level - 1);
  return hftest::TraceUntil(
      {"--headless", "--autoplay", "--trace", "--seed", "1", "--seconds", "600", "--data-dir", dir.string()},
      {{"HOMEFIX_FRAME_SECONDS", frameSeconds}}, [&task](const hftest::TraceLine& l) {
        return l.text == "task " + task + " won" || l.text.rfind("autoplay stuck", 0) == 0;
      });
}

std::string Said(const std::vector<hftest::TraceLine>& lines) {
  std::string said;
  for (const hftest::TraceLine& l : lines)
    if (l.text.rfind("task ", 0) == 0 || l.text.rfind("autoplay ", 0) == 0 || l.text.rfind("scene ", 0) == 0)
      said += l.text + "\n";
  return said;
}

TEST_P(SlowFrames, AtTenFramesASecondTheAutoplayWinsEveryFamily) {
  const Family& f = GetParam();
  std::vector<hftest::TraceLine> lines = PlayTask(dir_, f.level, f.name, "0.1");
  ASSERT_FALSE(lines.empty()) << "level " << f.level << " no longer holds " << f.name;
  EXPECT_EQ(lines.back().text, "task " + std::string(f.name) + " won") << Said(lines);
}

TEST_F(SlowFrames, AtFiveFramesASecondFanningStillLiftsTheFire) {
  // A frame as long as a tap's rise: the rise must not be lost between two frames.
  std::vector<hftest::TraceLine> lines = PlayTask(dir_, 8, "Fire", "0.2");
  ASSERT_FALSE(lines.empty()) << "level 8 no longer holds Fire";
  EXPECT_EQ(lines.back().text, "task Fire won") << Said(lines);
}

TEST_F(SlowFrames, AFrameTimeThatIsNotANumberOfSecondsIsOneLineAndStatusTwo) {
  for (const char* bad : {"fast", "0", "2", "0.1s"}) {
    SCOPED_TRACE(bad);
    setenv("HOMEFIX_FRAME_SECONDS", bad, 1);
    hftest::Result r = hftest::RunProgram(HOMEFIX_EXE, {"--headless", "--frames", "1", "--data-dir", dir_.string()},
                                          dir_ / "out.txt", dir_ / "err.txt");
    unsetenv("HOMEFIX_FRAME_SECONDS");
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.ErrLines()[0].find("HOMEFIX_FRAME_SECONDS: \"" + std::string(bad) + "\""), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, SlowFrames,
    ::testing::Values(Family{"Microwave", 1}, Family{"FridgeOneDoor", 2}, Family{"Brick", 3}, Family{"Cabinet", 3},
                      Family{"Coloring", 4}, Family{"SwitchFurniture", 4}, Family{"Coffee", 5}, Family{"Stains", 5},
                      Family{"Board", 5}, Family{"SpiderWeb", 6}, Family{"Garbage", 6}, Family{"Righting", 7},
                      Family{"Wallpaper", 7}, Family{"Garbage2", 7}, Family{"Fire", 8}, Family{"Classify", 8},
                      Family{"Barbell", 8}, Family{"FixMirror", 8}, Family{"Puzzle", 9}, Family{"StainsKnife", 9}),
    hftest::CaseName());

}  // namespace
