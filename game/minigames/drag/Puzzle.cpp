/*
 * Hands out the bricks by a countdown: the number of gaps filled so far, dragBrickNum minus
 * curRemainBrickNum, is also the index of the brick to show next. GamePlay starts it after a
 * second, each HandleFixWall lowers the remainder and offers another, and the last one goes to Win
 * instead. DoneChooseLevel shows the whole wall at once without touching the counts.
 */
#include "game/minigames/drag/Puzzle.h"

#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/drag/BrickDragController.h"

void Puzzle::Awake() {
  LevelStatus::Awake();
  dragBrickNum = curRemainBrickNum = fixWall ? fixWall->ChildCount() : 0;
}

void Puzzle::GamePlay() {
  LevelStatus::GamePlay();
  Own(hf::Tweens::Timer(GetNode(), 1).OnComplete(Live([this] {
    isPlay = true;
    Offer(dragBrickNum - curRemainBrickNum);
  })));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void Puzzle::Offer(int index) {
  hf::Node* bricks = dragBrickParent.Get();
  // An index past the last brick, or a missing parent, offers nothing.
  if (bricks && index >= 0 && index < bricks->ChildCount()) bricks->GetChild(index)->SetActive(true);
}

void Puzzle::HandleFixWall() {
  if (IsOver()) return;
  curRemainBrickNum -= 1;
  if (curRemainBrickNum > 0) {
    // With 4 gaps the first brick snapped in leaves 3, so 4 - 3 = 1 shows child 1, the second
    // brick; child 0 was shown by GamePlay's timer.
    Offer(dragBrickNum - curRemainBrickNum);
    return;
  }
  isPlay = false;
  Win();
}

void Puzzle::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  if (hf::Node* wall = fixWall.Get())
    for (int i = 0; i < wall->ChildCount(); ++i)
      if (wall->GetChild(i)->ChildCount() > 0) wall->GetChild(i)->GetChild(0)->SetActive(true);
}

void Puzzle::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* wall = fixWall.Get();
  const hf::Node* bricks = dragBrickParent.Get();
  ExpectSet(report, wall, "fixWall");
  ExpectSet(report, bricks, "dragBrickParent");
  if (!wall || !bricks) return;
  if (wall->ChildCount() == 0) report.Fault(wall, "Puzzle.fixWall holds no gaps");
  // A brick short and the last gap can never be filled; one over is never offered.
  if (bricks->ChildCount() != wall->ChildCount())
    report.Fault(bricks, "Puzzle: " + std::to_string(bricks->ChildCount()) + " bricks for " +
                             std::to_string(wall->ChildCount()) + " gaps; there must be as many bricks as gaps");
  for (int i = 0; i < wall->ChildCount(); ++i) {
    const hf::Node* gap = wall->GetChild(i);
    if (gap->ChildCount() == 0 || gap->GetChild(0)->ActiveSelf())
      report.Fault(gap, "Puzzle: a gap needs an inactive child 0 (the brick in place)");
  }
  for (int i = 0; i < bricks->ChildCount(); ++i) {
    const hf::Node* brick = bricks->GetChild(i);
    auto* drag = brick->GetComponent<BrickDragController>();
    if (!drag) {
      report.Fault(brick, "Puzzle: every child of dragBrickParent needs a BrickDragController");
      continue;
    }
    ExpectHidden(report, brick, "a brick", "it is offered in turn");
    // Each brick must reach at least one gap.
    bool reaches = false;
    std::string why;
    // Stops at the first gap the brick can reach, shown by an empty reason. If none is reached,
    // why holds the reason of the last gap tried, which is the one reported.
    for (int g = 0; g < wall->ChildCount() && !reaches; ++g) {
      why = drag->ReachProblem(wall->GetChild(g));
      reaches = why.empty();
    }
    // A wall without gaps has its own fault above, so it is not blamed on every brick.
    if (!reaches && wall->ChildCount() > 0) report.Fault(brick, "Puzzle: the brick reaches no gap; the last " + why);
  }
}

HF_REGISTER_COMPONENT(Puzzle)
