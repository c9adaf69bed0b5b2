// End-to-end: the built homefix executable plays the real content by itself
// from a fresh data directory. The trace is read as it streams and the run is
// stopped once the third level starts, so only the first two levels are played.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/TraceRun.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(HOMEFIX_TEST_FIXTURES).parent_path().parent_path() / "content";

using Line = hftest::TraceLine;

// Runs the game with `args` and reads its trace until a line starts with `until` (then stops the
// run) or the run ends by itself.
std::vector<Line> PlayUntil(const std::vector<std::string>& args, const std::string& until) {
  return hftest::TraceUntil(args, {}, [&until](const Line& l) { return l.text.rfind(until, 0) == 0; });
}

// The tasks a level scene places under its level parent, by name.
std::vector<std::string> TasksOf(const std::string& scene) {
  std::ifstream in(kContent / "scenes" / (scene + ".json"));
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  if (j.is_discarded()) return names;
  for (auto& n : j["nodes"])
    if (n.value("prefab", "") == "LevelBase")
      for (auto& t : n["set"]["Level"]["children"]) names.push_back(t.value("name", t.value("prefab", "")));
  return names;
}

class AutoplayRunTest : public ::testing::Test {
 protected:

  // Index of the first line from `from` on that starts with `prefix`, or -1.
  int Find(const std::string& prefix, int from = 0) const {
    for (int i = from; i < static_cast<int>(lines_.size()); ++i)
      if (lines_[i].text.rfind(prefix, 0) == 0) return i;
    return -1;
  }
  std::string Dump() const {
    std::string all;
    for (auto& l : lines_)
      if (l.text.rfind("sound ", 0) != 0 && l.text.rfind("event ", 0) != 0) all += l.text + "\n";
    return all;
  }

  hftest::ScratchDir scratch_{"homefix-autoplay"};
  const fs::path dir_ = scratch_.Path();
  std::vector<Line> lines_;
};

TEST_F(AutoplayRunTest, PlaysTheFirstTwoLevelsToTheEnd) {
  lines_ = PlayUntil({"--headless", "--autoplay", "--seed", "1", "--trace", "--seconds", "900", "--data-dir",
                      (dir_ / "data").string()},
                     "scene 3 ");
  ASSERT_EQ(Find("autoplay stuck"), -1) << Dump();
  ASSERT_NE(Find("scene 3 Level03"), -1) << "the third level never started\n" << Dump();

  struct LevelCase {
    std::string scene, next;
    int storedIndex;
  };
  const LevelCase levels[] = {{"Level01", "scene 2 Level02", 1}, {"Level02", "scene 3 Level03", 2}};
  for (const LevelCase& level : levels) {
    SCOPED_TRACE(level.scene);
    int begin = Find("scene " + std::to_string(level.storedIndex) + " " + level.scene);
    int end = Find(level.next);
    ASSERT_NE(begin, -1) << Dump();
    ASSERT_GT(end, begin) << Dump();
    // The first tap waits until the room stands still and its prompts are reported.
    int firstTap = Find("autoplay tap ", begin);
    int rest = Find("prompt ", begin);
    EXPECT_TRUE(rest != -1 && firstTap > rest) << "tapped before the room stood still\n" << Dump();
    std::vector<std::string> tasks = TasksOf(level.scene);
    ASSERT_FALSE(tasks.empty()) << level.scene << " places no task";
    int lastWon = begin;
    for (const std::string& task : tasks) {
      int won = Find("task " + task + " won", begin);
      int done = Find("task " + task + " done", begin);
      EXPECT_TRUE(won != -1 && won < end) << task << " was not won\n" << Dump();
      EXPECT_TRUE(done != -1 && done < end && done > won) << task << " did not finish after its win\n" << Dump();
      lastWon = std::max(lastWon, won);
    }
    // The progression is stored with the last win, before the photograph and the way on.
    int stored = Find("prefs LevelIndex " + std::to_string(level.storedIndex), begin);
    EXPECT_TRUE(stored != -1 && stored >= lastWon && stored < end) << Dump();
    int photo = Find("sound Photograph", lastWon);
    int go = Find("autoplay click Continue", lastWon);
    EXPECT_TRUE(photo != -1 && photo < end) << "no photograph\n" << Dump();
    EXPECT_TRUE(go != -1 && go > photo && go < end) << "Continue was not pressed after the photograph\n" << Dump();
  }
}

}  // namespace
