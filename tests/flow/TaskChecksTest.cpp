// The scene checks every family shares say the same thing in the same words, as
// `homefix validate` lists them: a field left unset, a part that must start hidden,
// a child that must be there and start hidden.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "game/flow/LevelStatus.h"

namespace {

// Asks only the shared checks of its scene, not the base task's own.
class CheckedTask : public LevelStatus {
  HF_COMPONENT(CheckedTask, LevelStatus)

 public:
  hf::Ptr<hf::Node> panel;
  hf::Ptr<hf::Node> lid;

  // Faults are collected in call order, and the test compares the whole list, so moving a call
  // changes the result for a scene with two faults.
  void Validate(hf::ValidationReport& report) const override {
    // The result of the first check guards the second, so an unset panel gives the one line "is
    // not set" and no second complaint about its visibility.
    if (ExpectSet(report, panel, "panel")) ExpectFieldHidden(report, panel.Get(), "panel", "play shows it");
    ExpectSet(report, lid, "lid", "the box opens it");
    // Unlike the panel this runs even when the lid is unset. FieldUnsetWithItsReason expects a
    // single line, so a null node must add no fault here.
    ExpectFieldHidden(report, lid.Get(), "lid");
    // The scene built below has no Extra, so in most cases this passes null and must stay silent;
    // an optional part is only faulted when it is there and shown.
    ExpectHidden(report, GetNode()->Find("Extra"), "the extra part");
    // Covers two faults with different wording: a missing child is reported on the task's own
    // path, a visible one on the child's path.
    ExpectHiddenChild(report, "Tool", "the tool", "the start shows it");
  }
};

struct ChecksCase {
  const char* name;
  // Runs on a scene that is already in order, so a case states only its one departure from it.
  std::function<void(CheckedTask&)> breakIt;
  std::vector<std::string> faults;
};
void PrintTo(const ChecksCase& c, std::ostream* os) { *os << c.name; }

class TaskChecksTest : public ::testing::TestWithParam<ChecksCase> {
 protected:
  hf::Engine engine;
};

TEST_P(TaskChecksTest, EachFaultIsTheSameLine) {
  hf::Node* node = engine.CreateNode("Task");
  auto* task = node->AddComponent<CheckedTask>();
  hf::Node* panel = node->CreateChild("Panel");
  // Panel, Lid and Tool are all switched off here because a new node starts active; one left on
  // would add its line to every case.
  panel->SetActive(false);
  task->panel = panel;
  hf::Node* lid = node->CreateChild("Lid");
  lid->SetActive(false);
  task->lid = lid;
  node->CreateChild("Tool")->SetActive(false);
  // Has to come after the fields and children are set up, since the cases change them, and before
  // Validate reads them.
  GetParam().breakIt(*task);
  hf::ValidationReport report;
  report.file = "scenes/Room.json";
  task->Validate(report);
  EXPECT_EQ(report.Faults(), GetParam().faults);
}

// After InOrder each case expects exactly one line. PartShown, for example, only creates Extra,
// which starts active, and so gets the fault on /Task/Extra.
INSTANTIATE_TEST_SUITE_P(
    Checks, TaskChecksTest,
    ::testing::Values(
        ChecksCase{"InOrder", [](CheckedTask&) {}, {}},
        ChecksCase{"FieldUnset", [](CheckedTask& t) { t.panel = nullptr; },
                   {"scenes/Room.json: /Task: CheckedTask.panel is not set"}},
        ChecksCase{"FieldUnsetWithItsReason", [](CheckedTask& t) { t.lid = nullptr; },
                   {"scenes/Room.json: /Task: CheckedTask.lid is not set (the box opens it)"}},
        ChecksCase{"FieldShown", [](CheckedTask& t) { t.panel->SetActive(true); },
                   {"scenes/Room.json: /Task/Panel: CheckedTask.panel must start hidden (play shows it)"}},
        ChecksCase{"FieldShownWithoutAReason", [](CheckedTask& t) { t.lid->SetActive(true); },
                   {"scenes/Room.json: /Task/Lid: CheckedTask.lid must start hidden"}},
        ChecksCase{"PartShown", [](CheckedTask& t) { t.GetNode()->CreateChild("Extra"); },
                   {"scenes/Room.json: /Task/Extra: CheckedTask: the extra part must start hidden"}},
        ChecksCase{"ChildMissing", [](CheckedTask& t) { t.GetNode()->Find("Tool")->SetName("Spare"); },
                   {"scenes/Room.json: /Task: CheckedTask needs a child \"Tool\" (the tool)"}},
        ChecksCase{"ChildShown", [](CheckedTask& t) { t.GetNode()->Find("Tool")->SetActive(true); },
                   {"scenes/Room.json: /Task/Tool: CheckedTask: \"Tool\" must start hidden (the start shows it)"}}),
    [](const ::testing::TestParamInfo<ChecksCase>& info) { return std::string(info.param.name); });

}  // namespace

HF_REGISTER_COMPONENT(CheckedTask)
