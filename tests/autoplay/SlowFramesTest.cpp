// The autoplay on a slow machine: the built homefix executable, headless with every frame a
// tenth of a second long, plays each family's task in the first level that holds it to a win.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppSupport.h"
#include "engine/storage/PrefStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(HOMEFIX_TEST_FIXTURES).parent_path().parent_path() / "content";

struct Family {
  const char* task;  // the task's node name in the trace
  int level;
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.task; }

// Runs the game headless with frames of `frameSeconds` and returns its trace lines (time cut
// off) up to the first that starts with one of `stops`.
std::vector<std::string> PlayUntil(const std::vector<std::string>& args, const char* frameSeconds,
                                   const std::vector<std::string>& stops) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("HOMEFIX_FRAME_SECONDS", frameSeconds, 1);
    std::vector<char*> argv{const_cast<char*>(HOMEFIX_EXE)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(HOMEFIX_EXE, argv.data());
    _exit(127);
  }
  close(out[1]);
  std::vector<std::string> lines;
  FILE* in = fdopen(out[0], "r");
  char buf[4096];
  bool stopped = false;
  while (in && !stopped && std::fgets(buf, sizeof buf, in)) {
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    size_t space = s.find(' ');
    if (space == std::string::npos) continue;
    lines.push_back(s.substr(space + 1));
    for (const std::string& stop : stops)
      if (lines.back().rfind(stop, 0) == 0) stopped = true;
  }
  if (stopped) kill(pid, SIGTERM);
  if (in) std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return lines;
}

bool LevelHolds(int level, const std::string& task) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%02d.json", level);
  std::ifstream in(kContent / "scenes" / name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).find('"' + task + '"') !=
         std::string::npos;
}

class SlowFrames : public ::testing::TestWithParam<Family> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/homefix-slow-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(SlowFrames, AtTenFramesASecondTheAutoplayWinsEveryFamily) {
  const Family& f = GetParam();
  ASSERT_TRUE(LevelHolds(f.level, f.task)) << "level " << f.level << " no longer holds " << f.task;
  hf::PrefStore::Open(dir_.string())->SetInt("LevelIndex", f.level - 1);
  const std::string task = f.task;
  std::vector<std::string> lines =
      PlayUntil({"--headless", "--autoplay", "--trace", "--seed", "1", "--seconds", "600", "--data-dir", dir_.string()},
                "0.1", {"task " + task + " won", "autoplay stuck"});
  std::string said;
  for (const std::string& l : lines)
    if (l.rfind("task ", 0) == 0 || l.rfind("autoplay ", 0) == 0 || l.rfind("scene ", 0) == 0) said += l + "\n";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "task " + task + " won") << said;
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
    [](const auto& info) { return std::string(info.param.task); });

}  // namespace
