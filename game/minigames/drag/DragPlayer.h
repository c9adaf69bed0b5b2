#pragma once
// Autoplay of the drag tasks (tiles, boards, mirror, wall puzzle, classify):
// taps the old tiles, rubs the worn boards, and carries each piece whose turn
// it is to a slot that takes it with the drag finger (DragGesture), which lets
// go only when the game's own drop ray meets that slot.

#include "game/minigames/AutoplayStrategy.h"
#include "game/minigames/drag/DragGesture.h"

class Brick;
class Board;
class FixMirror;
class Puzzle;
class Classify;

class DragPlayer : public AutoplayStrategy {
 public:
  const char* Name() const override { return "Drag"; }
  bool Handles(const LevelStatus& task) const override;
  void Step(LevelStatus& task, hf::InputState& input, float dt) override;

 private:
  void PlayBrick(Brick& brick, hf::InputState& input);
  void PlayBoard(Board& board, hf::InputState& input);
  void PlayMirror(FixMirror& mirror, hf::InputState& input);
  void PlayPuzzle(Puzzle& puzzle, hf::InputState& input);
  void PlayClassify(Classify& classify, hf::InputState& input);
  void Tap(hf::Vector2 at, hf::InputState& input);

  dragplay::DragGesture finger;
  bool tapDown = false;
  hf::Vector2 tapAt;
  int waitFrames = 0;
};
