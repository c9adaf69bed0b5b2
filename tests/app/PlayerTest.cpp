// End-to-end: the built homefix executable on the tests' own small content
// (tests/fixtures/app), driven by input scripts, checked through its trace,
// exit status and the save store.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppSupport.h"
#include "engine/render/Texture.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the program as a child process and reads back its exit status, its two output streams and
// what it left in its data directory. Every test has its own scratch directory, but the runs
// inside one test share the store under "data", so a test that plays again from a fresh start
// deletes that directory first. Trace lines read as a time in seconds, a space and a detail; the
// small parsing helpers split them at that space, and the tests compare times as well as positions
// in the trace. Across the fault tests, status 2 means a command line or script that was refused,
// and status 1 a run or lookup that could not be carried through.
const std::string kFixtures = std::string(HOMEFIX_TEST_FIXTURES) + "/app";
const std::string kContent = kFixtures + "/content";

using hftest::ReadAll;
using hftest::Result;

class PlayerTest : public ::testing::Test {
 protected:

  // Only forms the path and creates nothing, which lets tests name places that must not exist.
  // Without a name it is the scratch directory itself.
  fs::path Dir(const std::string& name = "") const { return name.empty() ? dir_ : dir_ / name; }

  // Replaces a file of the same name, which the case loops rely on when they write one script
  // after another. The stream is a temporary, so it is flushed and closed at the end of its
  // statement, before a child process opens the file.
  std::string WriteFile(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  /// Runs `program args...`; its output goes to files, so nothing can block on a full pipe.
  Result RunProgram(const std::string& program, const std::vector<std::string>& args) {
    // The counter gives each run its own pair of files: out0 and err0 for the first, out1 and err1
    // for the second.
    fs::path out = dir_ / ("out" + std::to_string(runs_)), err = dir_ / ("err" + std::to_string(runs_));
    ++runs_;
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the free function.
    return hftest::RunProgram(program, args, out, err);
  }
  // Adds no options, so subcommands and faulty command lines reach the program word for word as a
  // test gives them.
  Result Run(const std::vector<std::string>& args) { return RunProgram(HOMEFIX_EXE, args); }

  /// A headless run on the fixture content with its own data directory.
  Result Headless(std::vector<std::string> extra) {
    // The screen points in the tests depend on this size: 540x960 puts the centre, where the box
    // stands, at (270, 480). The fixed seed keeps repeated runs comparable.
    std::vector<std::string> args = {"--headless", "--content", kContent, "--data-dir", Dir("data").string(),
                                     "--size", "540x960", "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  // Must stay declared before dir_, since members are initialised in order of declaration and dir_
  // takes its path from this one.
  hftest::ScratchDir scratch_{"homefix-app"};
  const fs::path dir_ = scratch_.Path();
  int runs_ = 0;
};

// The text of the first trace line whose detail starts with `prefix`, or "".
std::string FindLine(const std::vector<std::string>& lines, const std::string& prefix, size_t* index = nullptr) {
  // The prefix is compared right after the first space, so "prefs BoxDown 1" would match a count
  // of 10 as well. When nothing matches, *index keeps its old value; callers check the returned
  // text before they use the index.
  for (size_t i = 0; i < lines.size(); ++i) {
    auto space = lines[i].find(' ');
    if (space != std::string::npos && lines[i].compare(space + 1, prefix.size(), prefix) == 0) {
      if (index) *index = i;
      return lines[i];
    }
  }
  return {};
}

// strtod stops at the first character that is not part of the number, so "0.017 prefs BoxDown 1"
// gives 0.017. An empty line gives 0.
double TimeOf(const std::string& line) { return std::strtod(line.c_str(), nullptr); }
// Without a space, rfind gives npos, and adding 1 wraps to 0: the whole line comes back. The empty
// result of a failed FindLine therefore stays empty and simply fails the comparison.
std::string LastWord(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

// ------------------------------------------------------------------ scripted runs

TEST_F(PlayerTest, ScriptedGesturesReachTheGameThroughTheInputPath) {
  Result r = Headless({"--trace", "--seconds", "30", "--script", kFixtures + "/scripts/gestures.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "0.000 scene 0 Probe");
  for (auto& l : lines) EXPECT_NE(l.find(' '), std::string::npos) << "not a trace line: " << l;

  // The tap at 0.5 s: a press frame, then a release frame, through the main camera's ray.
  size_t down1 = 0, up1 = 0, hold = 0, click = 0, drag = 0;
  // The positions collected from here on are compared with each other, so the test checks the
  // order of the gestures as well as their times.
  std::string first = FindLine(lines, "prefs BoxDown 1", &down1);
  ASSERT_FALSE(first.empty()) << r.out;
  // The window of 0.05 s is three frames of 1/60 s.
  EXPECT_GE(TimeOf(first), 0.5);
  EXPECT_LT(TimeOf(first), 0.55);
  ASSERT_FALSE(FindLine(lines, "prefs BoxUp 1", &up1).empty());
  // Compares positions in the trace, not times: nothing else may be traced between the press and
  // its release.
  EXPECT_EQ(up1, down1 + 1) << "a tap is released in the frame after its press";

  // The hold lasts its "for" seconds of game time, within a frame.
  std::string held = FindLine(lines, "prefs BoxUp 2", &hold);
  ASSERT_FALSE(held.empty()) << r.out;
  // The line after the release ends in the held time in milliseconds. The tolerance of 20 below is
  // a little more than one frame, which is about 16.7 ms.
  int ms = std::stoi(LastWord(lines[hold + 1]));
  // A time below ten seconds takes five characters, as in "1.234", and the space a sixth, so the
  // detail starts at offset 6.
  EXPECT_EQ(lines[hold + 1].find("prefs BoxHeld "), 6u);
  EXPECT_NEAR(ms, 1000, 20);

  // A click on a UI element's centre is a UI click, not a press on the scene behind it.
  ASSERT_FALSE(FindLine(lines, "prefs OkClick 1", &click).empty()) << r.out;
  EXPECT_GT(click, hold);

  // The drag starts on the box (its third press) and is released where it was told to end.
  ASSERT_FALSE(FindLine(lines, "prefs BoxDown 3", &drag).empty()) << r.out;
  // If the click had also pressed the box, that press would have been number 3 and the drag's
  // number 4; the order and the gap checked here would then not hold.
  EXPECT_GT(drag, click);
  EXPECT_GE(TimeOf(lines[drag]) - TimeOf(lines[click]), 0.25) << "the drag waits for its delay";
  EXPECT_EQ(FindLine(lines, "prefs BoxUpAt 100,700").empty(), false) << r.out;

  // "quit" ends the run at once, long before --seconds.
  EXPECT_LT(TimeOf(lines.back()), 5.0);
}

TEST_F(PlayerTest, EachGestureEndsWhereItSays) {
  // The box is at the screen's centre (270, 480); the Ok button's centre is at (270, 100).
  struct Case {
    // One JSON event or several separated by commas, spliced as it stands into the script's
    // "events" array.
    const char* events;
    const char* releasedAt;
  };
  // A swipe is relative to its start: [50, -30] from the box at (270, 480) ends at (320, 450).
  // Without "from" it starts at the screen's centre, so [20, 20] ends at (290, 500). A drag's "to"
  // may be a point or the name of a node, whose centre is then the end.
  const Case cases[] = {
      {R"({"at": 0.1, "tap": "Box"})", "270,480"},
      {R"({"at": 0.1, "drag": "Box", "to": [100, 700], "for": 0.3})", "100,700"},
      {R"({"at": 0.1, "drag": "Box", "to": "Canvas/Ok", "for": 0.3})", "270,100"},
      {R"({"at": 0.1, "swipe": [50, -30], "from": "Box", "for": 0.2})", "320,450"},
      {R"({"at": 0.1, "swipe": [20, 20]})", "290,500"},
      {R"({"at": 0.1, "hold": [270, 480], "for": 0.2})", "270,480"},
      {R"({"at": 0.1, "down": [270, 480]}, {"move": [300, 400]}, {"up": [310, 390]})", "310,390"},
  };
  for (const Case& c : cases) {
    // Empties the store, so that a case cannot inherit the release point saved by the one before
    // it.
    fs::remove_all(Dir("data"));
    std::string script = WriteFile("gesture.json", std::string(R"({"events": [)") + c.events + "]}");
    Result r = Headless({"--trace", "--seconds", "2", "--script", script});
    ASSERT_EQ(r.status, 0) << c.events << "\n" << r.err;
    // A run without a release yields an empty word here, which fails the comparison and prints the
    // whole trace.
    EXPECT_EQ(LastWord(FindLine(r.OutLines(), "prefs BoxUpAt")), c.releasedAt) << c.events << "\n" << r.out;
  }
}

TEST_F(PlayerTest, TheSameSeedAndScriptGiveTheSameTrace) {
  std::vector<std::string> args = {"--trace", "--seconds", "30", "--script", kFixtures + "/scripts/gestures.json"};
  // The store is deleted between the two runs because what the first one saved would be part of
  // the second one's starting state.
  Result a = Headless(args);
  fs::remove_all(Dir("data"));
  Result b = Headless(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
}

TEST_F(PlayerTest, ScriptsWaitOnTheTraceEvenWhenItIsNotPrinted) {
  Result r = Headless({"--seconds", "30", "--script", kFixtures + "/scripts/gestures.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With nothing printed, the store is the only witness of what the script did, so a separate
  // prefs run reads it back.
  EXPECT_EQ(r.out, "");
  // The last event could only run once the drag's release had been traced.
  Result prefs = Run({"prefs", "--data-dir", Dir("data").string()});
  EXPECT_NE(prefs.out.find("BoxUpAt\t100,700\n"), std::string::npos) << prefs.out;
}

TEST_F(PlayerTest, ALineThatComesWhileTheEventBeforeWaitsStillStartsTheNext) {
  // The tap's release is traced while the move waits out its second: the quit still sees it.
  std::string kept = WriteFile("kept.json", R"({"events": [
    {"at": 0.5, "tap": "Box"}, {"delay": 1, "move": [10, 10]}, {"after": "prefs BoxUp 1", "quit": true}]})");
  // The release comes a frame after the press, near 0.52 s, while the move is due around 1.5 s.
  // The quit becomes the current event only after that, yet the earlier line counts for it, so the
  // run does not go on to ten seconds.
  Result r = Headless({"--trace", "--seconds", "10", "--script", kept});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("the run ended before event"), std::string::npos) << r.err;
  ASSERT_FALSE(r.OutLines().empty());
  EXPECT_LT(TimeOf(r.OutLines().back()), 2) << r.out;

  // The line that started the previous event cannot start this one too.
  fs::remove_all(Dir("data"));
  // There is one press in this run, and its line starts the move. The quit's shorter prefix would
  // match that same line, but it is used up, so the run lasts its three seconds. An event left
  // waiting is reported on the error stream and does not change the status.
  std::string once = WriteFile("once.json", R"({"events": [
    {"at": 0.5, "tap": "Box"}, {"after": "prefs BoxDown 1", "move": [10, 10]}, {"after": "prefs BoxDown", "quit": true}]})");
  r = Headless({"--seconds", "3", "--script", once});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the run ended before event 3 (waiting for \"prefs BoxDown\")"), std::string::npos) << r.err;
}

TEST_F(PlayerTest, FramesCountExactly) {
  // One frame: the press is seen, its release (queued for the next frame) is not.
  std::string script = WriteFile("tap.json", R"({"events": [{"at": 0, "tap": "Box"}]})");
  // The whole output is compared: the scene is traced at 0.000 before the first frame, and that
  // frame is stamped 1/60 s, rounded to 0.017.
  Result r = Headless({"--trace", "--frames", "1", "--script", script});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0.000 scene 0 Probe\n0.017 prefs BoxDown 1\n");
}

TEST_F(PlayerTest, SecondsStopTheRunOnTheGameClock) {
  // 0.5 s of 1/60 s frames is 30 frames; an event due later never runs.
  std::string script = WriteFile("late.json", R"({"events": [{"at": 0.48, "tap": "Box"}, {"at": 0.6, "tap": "Box"}]})");
  // 0.48 s is 28.8 frames, so the clock first passes it at frame 29 (0.483 s), and the press is
  // traced in the following one, at 0.500. That is frame 30, the last of this run; 0.6 s would be
  // frame 36.
  Result r = Headless({"--trace", "--seconds", "0.5", "--script", script});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  // On an empty line substr(0, 5) is empty too and does not throw, so a missing press fails here
  // as a plain mismatch.
  EXPECT_EQ(FindLine(lines, "prefs BoxDown 1").substr(0, 5), "0.500");
  EXPECT_TRUE(FindLine(lines, "prefs BoxUp 1").empty()) << "the release would come in frame 31";
  EXPECT_TRUE(FindLine(lines, "prefs BoxDown 2").empty());
}

TEST_F(PlayerTest, TheAdsSwitchSetsTheAdvertisingNetwork) {
  // The network answers on the game clock, well within these ten seconds.
  std::string script = WriteFile(
      "ad.json", R"({"events": [{"at": 0.1, "click": "Canvas/Ok"}, {"after": "prefs OkAd", "quit": true}]})");
  // The script waits for "prefs OkAd" without an outcome, so any answer ends the run and the last
  // trace line tells which it was. Ten seconds is only the limit should no answer come.
  Result r = Headless({"--trace", "--ads", "empty", "--seconds", "10", "--script", script});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" prefs OkAd failed"), std::string::npos) << r.out;
}

// ------------------------------------------------------------------ advertising on the game clock

/// A headless run of the game's own content.
std::vector<std::string> GameArgs(const fs::path& data, std::vector<std::string> extra) {
  // No --content is given, so the program falls back on its own. The trace is always switched on
  // because callers read their results from it, and the data directory is a parameter so that two
  // runs can be kept apart.
  std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--trace"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::vector<double> TimesOf(const std::vector<std::string>& lines, const std::string& detail) {
  std::vector<double> times;
  // Unlike FindLine this wants the whole detail to match, so "ad rewarded failed" does not pick up
  // a longer line. The times come in trace order, and the length check drops lines too short to
  // hold a time as well.
  for (const std::string& l : lines)
    if (l.size() > detail.size() && l.compare(l.find(' ') + 1, std::string::npos, detail) == 0) times.push_back(TimeOf(l));
  return times;
}

TEST_F(PlayerTest, WithNoFillRewardedLoadsRetryAfterFiveTenAndFifteenSecondsOfGameTime) {
  Result r = Run(GameArgs(Dir("data"), {"--ads", "empty", "--seconds", "60", "--seed", "3"}));
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> failed = TimesOf(r.OutLines(), "ad rewarded failed");
  // Three gaps need four failures. At their longest, the first answer and the three gaps take
  // about 34 s, so sixty seconds of game time are enough.
  ASSERT_GE(failed.size(), 4u) << r.out;
  // Each gap is the retry's wait of game time plus the next load's answer (0.3 to 1 s).
  for (size_t k = 1; k < 4; ++k) {
    SCOPED_TRACE("retry " + std::to_string(k));
    double gap = failed[k] - failed[k - 1];
    // For k = 1 the gap lies between 5.3 and about 6.03 s, for k = 2 between 10.3 and 11.03, for k
    // = 3 between 15.3 and 16.03. The 1e-3 allows for times rounded to milliseconds, the 2.0 / 60
    // for two frames in which the wait and the answer are noticed.
    EXPECT_GE(gap, 5.0 * k + 0.3 - 1e-3);
    EXPECT_LE(gap, 5.0 * k + 1.0 + 2.0 / 60);
  }
}

TEST_F(PlayerTest, TheSameSeedGivesTheSameTraceDownToItsAdLinesWithAFlakyNetwork) {
  // Autoplay meets a rewarded advertisement; with seed 3 the network fails, fills and fails again.
  auto args = [this](const char* data) {
    // Each run gets a data directory of its own, so the second starts as empty as the first
    // without any deleting in between.
    return GameArgs(Dir(data), {"--ads", "flaky", "--seed", "3", "--autoplay", "--seconds", "150"});
  };
  Result a = Run(args("a"));
  Result b = Run(args("b"));
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  std::vector<std::string> lines = a.OutLines();
  EXPECT_FALSE(TimesOf(lines, "ad rewarded failed").empty()) << a.out;
  EXPECT_FALSE(TimesOf(lines, "ad rewarded loaded").empty()) << a.out;
  // A showing lasts its five seconds of the game clock, not of the machine's.
  std::vector<double> opened = TimesOf(lines, "ad rewarded opening"), closed = TimesOf(lines, "ad rewarded closed");
  // Both lists are indexed at 0 below, so an empty one has to end the test here.
  ASSERT_FALSE(opened.empty()) << a.out;
  ASSERT_FALSE(closed.empty()) << a.out;
  EXPECT_NEAR(closed[0] - opened[0], 5.0, 2.0 / 60);
}

// ------------------------------------------------------------------ faults

TEST_F(PlayerTest, ABadCommandLineIsOneLineAndStatusTwo) {
  // The rows cover misspelt names, missing, malformed and negative values, options that exclude or
  // need one another, a value given to a plain switch, stray words, and options that do not belong
  // to a subcommand.
  const std::vector<std::vector<std::string>> cases = {
      {"--fram", "3"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "1.5"},
      {"--seconds", "soon"},
      {"--frames", "1", "--seconds", "1"},
      {"--size", "540"},
      {"--size", "0x960"},
      {"--seed", "-4"},
      {"--ads", "sometimes"},
      {"--at", "2"},
      {"--headless", "--screenshot", "a.png"},
      {"--trace=yes"},
      {"level3"},
      {"prefs", "--seed", "1"},
      {"validate", "--frames", "2"},
      {"--lang", "Klingon"},
  };
  for (auto& args : cases) {
    std::string joined;
    for (auto& a : args) joined += a + " ";
    // Headless would not do here: it adds options of its own ahead of these, and a subcommand has
    // to come first.
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_EQ(r.ErrLines().size(), 1u) << joined << "\n" << r.err;
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(r.err.rfind("homefix: ", 0), 0u) << r.err;
  }
}

TEST_F(PlayerTest, AnUnknownLanguageNamesTheAcceptedOnesAndAnyCaseIsTaken) {
  Result bad = Run({"--headless", "--frames", "1", "--lang", "Klingon"});
  // The refusal has to list the names that would have worked, not just repeat the wrong one.
  EXPECT_NE(bad.err.find("English, Chinese, ChineseSimplified, ChineseTraditional"), std::string::npos) << bad.err;
  Result lower = Headless({"--frames", "1", "--lang", "chinesesimplified"});
  EXPECT_EQ(lower.status, 0) << lower.err;
}

TEST_F(PlayerTest, PrefsOnADataDirectoryThatIsNotThereSaysSo) {
  Result r = Run({"prefs", "--data-dir", Dir("no-such-place").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
  EXPECT_EQ(r.ErrLines().size(), 1u) << r.err;
}

TEST_F(PlayerTest, AScriptThatCannotBeReadIsOneLineNamingTheEventAndStatusTwo) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Messages count events from 1. In the second row the first event is sound, which shows that the
  // number follows the faulty one. In the first row the text breaks off, so no event can be named
  // and the position in the JSON stands in its place.
  const Case cases[] = {
      {R"({"events": [{"at": 1, "tap": "Box"},)", "not valid JSON at line 1"},
      {R"({"events": [{"at": 1, "tap": "Box"}, {"at": 2, "tapp": "Box"}]})", "event 2: unknown action \"tapp\""},
      {R"({"events": [{"at": 1}]})", "event 1: has no action"},
      {R"({"events": [{"at": -1, "tap": "Box"}]})", "event 1: \"at\" needs seconds"},
      {R"({"events": [{"at": 1, "after": "scene", "tap": "Box"}]})", "event 1: has both \"at\" and \"after\""},
      {R"({"events": [{"hold": "Box"}]})", "event 1: hold needs \"for\""},
      {R"({"events": [{"tap": "Box", "for": 2}]})", "event 1: field \"for\" does not apply to tap"},
      {R"({"events": [{"drag": "Box", "for": 1}]})", "event 1: drag needs \"to\""},
      {R"({"events": [{"down": "Box"}]})", "event 1: down needs a screen point"},
      {R"({"events": [{"swipe": [1], "for": 1}]})", "event 1: swipe needs a movement"},
      {R"({"events": [{"tap": "Box", "speed": 3}]})", "event 1: unknown field \"speed\""},
      {R"({"events": [{"tap": "Box", "click": "Ok"}]})", "event 1: has two actions"},
      {R"({"moves": []})", "expected {\"events\": [...]}"},
  };
  for (const Case& c : cases) {
    std::string script = WriteFile("bad.json", c.text);
    Result r = Headless({"--frames", "5", "--script", script});
    EXPECT_EQ(r.status, 2) << c.text;
    ASSERT_EQ(r.ErrLines().size(), 1u) << c.text << "\n" << r.err;
    // The path is searched for in the same spelling as it was passed on the command line.
    EXPECT_NE(r.err.find(script), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << "wanted: " << c.expected << "\ngot: " << r.err;
  }
  // A script file that is not there is refused with the same status as one with bad text.
  Result missing = Headless({"--frames", "5", "--script", Dir("nowhere.json").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST_F(PlayerTest, AnEventThatCannotBePlayedStopsTheRunWithStatusOne) {
  struct Case {
    const char* event;
    const char* expected;
  };
  // Each script is well formed, and its fault shows only against the loaded scene. Waiting for
  // "prefs BoxUp 1" puts the faulty event after a complete tap, so the run is under way when the
  // name is looked up.
  const Case cases[] = {
      {R"({"after": "prefs BoxUp 1", "tap": "Nope"})", "event 2: tap: no node \"Nope\""},
      {R"({"after": "prefs BoxUp 1", "tap": "Hidden"})", "event 2: tap: node \"Hidden\" is not active"},
      {R"({"after": "prefs BoxUp 1", "hold": "Behind", "for": 1})",
       "event 2: hold: node \"Behind\" is behind the main camera"},
      {R"({"after": "prefs BoxUp 1", "click": "Box"})", "event 2: click: node \"Box\" is not a UI element"},
      {R"({"after": "prefs BoxUp 1", "drag": "Box", "to": "Canvas/Nope", "for": 1})",
       "event 2: drag: no node \"Canvas/Nope\""},
  };
  for (const Case& c : cases) {
    // A count carried over from the case before could keep "prefs BoxUp 1" from being traced, and
    // the second event would then never start.
    fs::remove_all(Dir("data"));
    std::string script =
        WriteFile("run.json", std::string(R"({"events": [{"at": 0.1, "tap": "Box"}, )") + c.event + "]}");
    Result r = Headless({"--trace", "--seconds", "5", "--script", script});
    EXPECT_EQ(r.status, 1) << c.event;
    ASSERT_EQ(r.ErrLines().size(), 1u) << c.event << "\n" << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << "wanted: " << c.expected << "\ngot: " << r.err;
    // Events before the faulty one were played.
    EXPECT_NE(r.out.find("prefs BoxDown 1"), std::string::npos) << r.out;
  }
}

TEST_F(PlayerTest, ContentWithoutASceneListCannotStartAndSaysWhyOnce) {
  // Nothing creates "empty" in this test, so the content directory itself is absent. Headless is
  // avoided because it would name the fixture content.
  Result r = Run({"--headless", "--frames", "5", "--content", Dir("empty").string(), "--data-dir", Dir("data").string()});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("scenes/scenes.json"), std::string::npos) << r.err;
}

// ------------------------------------------------------------------ subcommands

TEST_F(PlayerTest, PrefsListsEveryStoredKeySortedAndCreatesNothing) {
  // This look has to come before any game run, since playing creates the data directory.
  Result none = Run({"prefs", "--data-dir", Dir("data").string()});
  EXPECT_EQ(none.status, 1);  // a data directory that is not there is said so
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(fs::exists(Dir("data"))) << "looking at the store must not create it";
  fs::create_directories(Dir("empty"));
  // A directory without a store is an empty list and status 0, unlike the absent directory above.
  Result empty = Run({"prefs", "--data-dir", Dir("empty").string()});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "");
  EXPECT_FALSE(fs::exists(Dir("empty") / "homefix.db")) << "looking at the store must not create it";

  // The tap is held for one frame, 1/60 s or 16.7 ms, which is stored as BoxHeld 17. In the
  // listing BoxUp comes before BoxUpAt because a key sorts ahead of a longer one that begins with
  // it.
  std::string script = WriteFile("two.json", R"({"events": [{"at": 0.1, "tap": "Box"}, {"at": 0.3, "click": "Canvas/Ok"}]})");
  ASSERT_EQ(Headless({"--seconds", "1", "--script", script}).status, 0);
  Result r = Run({"prefs", "--data-dir", Dir("data").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Keys in byte order; values as text.
  EXPECT_EQ(r.out, "BoxDown\t1\nBoxHeld\t17\nBoxUp\t1\nBoxUpAt\t270,480\nOkClick\t1\n");
}

TEST_F(PlayerTest, ValidatePrintsOneLinePerFaultAndFailsOnAny) {
  // Faults are printed to standard output, so sound content leaves it empty.
  Result good = Run({"validate", "--content", kContent});
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  EXPECT_EQ(good.out, "");

  Result bad = Run({"validate", "--content", kFixtures + "/broken"});
  EXPECT_NE(bad.status, 0);
  auto lines = bad.OutLines();
  // Asserted before lines[0] is read, and exact: a single fault must not be reported twice.
  ASSERT_EQ(lines.size(), 1u) << bad.out;
  EXPECT_NE(lines[0].find("scenes/Broken.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("NoSuchComponent"), std::string::npos) << lines[0];
}

TEST_F(PlayerTest, LevelsPrintsOneLinePerLevelWithItsThemeTypeAndTasks) {
  // Two steps up from ".../tests/fixtures" lead to the directory that holds both tests and
  // content. A trailing slash in the macro would use up one of the steps.
  const std::string gameContent =
      (std::filesystem::path(HOMEFIX_TEST_FIXTURES).parent_path().parent_path() / "content").string();
  Result r = Run({"levels", "--content", gameContent});
  EXPECT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  // Forty levels and one closing summary line. Numbers are padded to two places, hence " 1 " for
  // the first and "40 " for the last.
  ASSERT_EQ(lines.size(), 41u) << r.out;
  EXPECT_EQ(lines[0].rfind(" 1 ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Microwave"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[39].rfind("40 ", 0), 0u) << lines[39];
  EXPECT_EQ(lines[40].rfind("40 levels;", 0), 0u) << lines[40];
}

// ------------------------------------------------------------------ the window

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Distinct colours after dropping the low bits, so gradients of one colour count once.
size_t DistinctColours(const hf::Texture& t) {
  // Each channel keeps its upper four bits, packed into a 12-bit key: (200, 100, 50) and (207, 96,
  // 48) both become 0xC63 and count once. Alpha is skipped, and the bound i + 3 keeps an
  // incomplete last pixel from being read.
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < t.pixels.size(); i += 4)
    seen.insert((t.pixels[i] >> 4) << 8 | (t.pixels[i + 1] >> 4) << 4 | (t.pixels[i + 2] >> 4));
  return seen.size();
}

TEST_F(PlayerTest, AWindowUnderXvfbSavesScreenshotsOfWhatItDraws) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string shot = Dir("at.png").string(), scripted = Dir("scripted.png").string();
  // The script's screenshot waits for the tap's release, while the one asked for on the command
  // line is taken at 0.1 s, before the tap. The two ways of saving a picture are thus tried in one
  // run.
  std::string script = WriteFile(
      "shot.json", R"({"events": [{"at": 0.2, "tap": "Box"}, {"after": "prefs BoxUp 1", "screenshot": ")" + scripted +
                       R"("}, {"quit": true}]})");
  // "-a" lets xvfb-run pick a free display number, and "-s" sets up a virtual screen larger than
  // the window. The options are spelt out because Headless would pass --headless, which is refused
  // together with --screenshot.
  Result r = RunProgram("xvfb-run", {"-a", "-s", "-screen 0 1080x1920x24", HOMEFIX_EXE, "--content", kContent,
                                     "--data-dir", Dir("data").string(), "--size", "270x480", "--seconds", "10",
                                     "--trace", "--screenshot", shot, "--at", "0.1", "--script", script});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Input in a window goes the same way as headless.
  EXPECT_NE(r.out.find("prefs BoxUp 1"), std::string::npos) << r.out;

  for (const std::string& file : {shot, scripted}) {
    std::string error;
    auto png = hf::LoadImageFile(file, error);
    // Ends the test if the file cannot be loaded, as the pointer is dereferenced from here on.
    ASSERT_TRUE(png) << file << ": " << error;
    EXPECT_EQ(png->width, 270);
    EXPECT_EQ(png->height, 480);
    // Background, the lit box's faces and the button: not a blank screen.
    EXPECT_GE(DistinctColours(*png), 4u) << file;
    // The box sits at the centre, the camera's clear colour in the corner.
    hf::Color centre = png->GetPixel(135, 240), corner = png->GetPixel(5, 470);
    // Comparing channels with each other instead of with exact values leaves room for differences
    // in lighting and rendering.
    EXPECT_GT(centre.r, centre.b) << "the box is orange";
    EXPECT_LT(corner.r, corner.b) << "the background is blue-grey";
  }
}

}  // namespace
