// The way to the decoration scene and back, played by the real executable from a
// save that holds one newly won bed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/storage/PrefStore.h"

namespace {

// Runs a shell command and returns all it wrote to standard output. The result is empty if the
// command could not be started; its exit code is not passed on.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

TEST(BuildTrip, ANewBedIsMarkedChosenStoredAtOnceAndBackLeadsToTheLevel) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's save folder.
  fs::path dir = fs::temp_directory_path() / ("homefix-buildtrip-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // The inner block ends the use of the store here, before the executable opens the same folder.
    auto store = hf::PrefStore::Open(dir.string());
    store->SetString("NewFurniture", R"({"target":[{"furnitureType":0,"index":1}]})");
    store->SetString("UnlockedFurniture",
                     R"({"target":[{"furnitureType":0,"unlockedInfos":[{"furnitureType":0,"index":1}],)"
                     R"("switchIndex":0,"isDefault":true}]})");
  }
  fs::path script = dir / "trip.json";
  // The stream is a temporary, so the script is written out and closed by the end of this
  // statement, before the executable reads it.
  std::ofstream(script) << R"({"events":[
    {"after": "scene 1 Level01", "delay": 1, "click": "/LevelBase/Canvas/Menu/Build"},
    {"after": "scene 41 Build", "delay": 2, "click": "/Canvas/OpenBtn"},
    {"delay": 1, "click": "/Canvas/SwitchContent/Tabs/Bed"},
    {"delay": 1, "click": "/Canvas/SwitchContent/Lists/Bed/Content/Item1"},
    {"delay": 1, "click": "/Canvas/SwitchContent/CloseBtn"},
    {"delay": 1.5, "click": "/Canvas/BackBtn"}
  ]})";
  // Error output is merged into the trace, so a failing run shows its messages in the assertion
  // text.
  std::string trace = Capture(std::string(HOMEFIX_EXE) + " --headless --trace --seconds 30 --data-dir " + dir.string() +
                          " --script " + script.string() + " 2>&1");

  size_t build = trace.find(" scene 41 Build");
  // Must hold before going on, because the search for the way back starts at this position.
  ASSERT_NE(build, std::string::npos) << trace;
  EXPECT_NE(trace.find(" event OnHandleNewBuild Bed 1"), std::string::npos) << "the build screen counts the new bed";
  // Searching from the build scene onward skips the first entry into Level01, which would match
  // even if Back did nothing.
  EXPECT_NE(trace.find(" scene 1 Level01", build), std::string::npos) << "Back returns to the level being played";

  std::string prefs = Capture(std::string(HOMEFIX_EXE) + " prefs --data-dir " + dir.string());
  EXPECT_NE(prefs.find("NewFurniture\t{\"target\":[]}"), std::string::npos) << "first selection clears the mark\n"
                                                                             << prefs;
  // The save began with switchIndex 0; clicking Item1 must have turned it into 1.
  EXPECT_NE(prefs.find("\"furnitureType\":0,\"unlockedInfos\":[{\"furnitureType\":0,\"index\":1}],\"switchIndex\":1"),
            std::string::npos)
      << "the chosen bed is stored at once\n"
      << prefs;
  fs::remove_all(dir);
}

}  // namespace
