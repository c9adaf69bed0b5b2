// What the flow's components ask of their scene, as `homefix validate` reports it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneValidation.h"
#include "flow/FlowSupport.h"

namespace hftest {
namespace {

using ValidationTest = FlowTest;

// Compares with an empty list instead of testing for emptiness, so a failure prints the faults
// that were found. It also shows that the level the other flow tests play is complete by the
// validator's own rules.
TEST_F(ValidationTest, TheFixtureLevelIsInOrder) {
  EXPECT_EQ(hf::SceneValidation::RunFile("scenes/Level01.json", "Level01", 1), std::vector<std::string>{});
}

// One row of the table below. Only a part of the message is given, so its remaining wording may
// change freely.
struct Expected {
  const char* node;    // where the fault is reported
  const char* phrase;  // part of its message
};

// A single broken scene carries all the faults, which also shows that one fault does not stop the
// search for the others.
TEST_F(ValidationTest, EachMissingPieceIsOneLineNamingFileAndNode) {
  auto faults = hf::SceneValidation::RunFile("scenes/BrokenLevel.json", "BrokenLevel", 9);
  // Rows may stand in any order, since each is looked up in the whole report. A new check is
  // covered here only once it has both a flaw in the scene file and a row in this table.
  const Expected expected[] = {
      {"/Level/RoomCamera", "GameManager.mainCamera needs a VirtualCamera"},
      {"/Level", "GameManager.gameCamera is not set"},
      {"/Level", "GameManager.doneEffect is not set"},
      {"/Level", "GameManager.minRotate (120) is above maxRotate (115)"},
      {"/Level", "the scene has no node \"DoneModel\""},
      {"/Level/Stray", "a tool of the hand is not a child of GameManager.toolsParent"},
      {"/Level/Tasks/Extra", "a child of the level parent is not a task"},
      {"/Level/Tasks/Sleeping", "a task below the level parent starts inactive"},
      {"/Level/Tasks/Bare", "TestTask needs a BoxCollider"},
      {"/Level/Tasks/Bare", "TestTask needs a child \"Canvas\""},
      {"/Level/Tasks/Bare", "TestTask needs a child \"DonePosition\""},
      {"/Level/Tasks/Bare", "TestTask.playCamera is not set"},
      {"/Level/Tasks/Bare", "TestTask.cameraFieldOfView must be between 0 and 180"},
      {"/Level/Hand", "HandController.rag is not set"},
      {"/Level/Hand", "HandController needs an Animator"},
      {"/Level/Tools/Rag", "the water pipe needs a child \"Effect\""},
      {"/Menu", "MenuManager needs a node \"LevelCompleted\" below it"},
      {"/Menu", "MenuManager needs a node \"GameOver/Btn\" below it"},
      {"/Menu/SkipBtn", "MenuManager needs a Button on \"SkipBtn\""},
      {"/Menu", "the scene has no node \"DoneCamera\""},
      {"/Audio", "AudioManager.audioSource is not set"},
      {"/Audio", "the sound table has no entry for Brick"},
  };
  for (const Expected& e : expected) {
    // The colon after the node closes the path: a row for "/Level" cannot be satisfied by a line
    // about "/Level/Hand".
    std::string start = std::string("scenes/BrokenLevel.json: ") + e.node + ": ";
    bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      // The first condition ties the line to its file and node, as the match may only begin at
      // position 0; the second finds the phrase anywhere in it.
      return f.rfind(start, 0) == 0 && f.find(e.phrase) != std::string::npos;
    });
    // Does not stop the test, so one run names every row that is missing.
    EXPECT_TRUE(found) << start << e.phrase;
  }
  // One line per missing node: nothing for what would lie below it.
  for (const char* below : {"\"GameOver/Btn/NextBtn\"", "\"LevelCompleted/Continue\""})
    EXPECT_TRUE(std::none_of(faults.begin(), faults.end(),
                             [&](const std::string& f) { return f.find(below) != std::string::npos; }))
        << below;
  // The sleeping task is complete: only its inactive start is a fault.
  EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                          [](const std::string& f) { return f.find("/Level/Tasks/Sleeping:") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace hftest
