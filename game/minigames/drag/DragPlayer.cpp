/*
 * Plays the drag tasks by queueing presses, moves and releases, reading the state of the task
 * afresh before each new action. Step first finishes what is under way (unread input, a tap to
 * release, a carry or rub, a short wait) and only then hands over to the Play method for the kind
 * of task. That method starts at most one tap or gesture and returns; if nothing can be done yet
 * it queues nothing, and a later Step looks again.
 */
#include "game/minigames/drag/DragPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/minigames/AutoplayHelpers.h"
#include "game/minigames/drag/Board.h"
#include "game/minigames/drag/BoardDragController.h"
#include "game/minigames/drag/Brick.h"
#include "game/minigames/drag/BrickDragController.h"
#include "game/minigames/drag/Classify.h"
#include "game/minigames/drag/ClassifyDargController.h"
#include "game/minigames/drag/FixMirror.h"
#include "game/minigames/drag/MirrorDragController.h"
#include "game/minigames/drag/Puzzle.h"
#include "game/minigames/drag/TileController.h"
#include "game/minigames/drag/TileDragController.h"

using autoplay::ScreenPointOf;

namespace {

bool Blending() {
  hf::Camera* cam = hf::Camera::Main();
  auto* brain = cam ? cam->GetComponent<hf::CameraBrain>() : nullptr;
  // While the view blends, a point on screen soon stops lying over the same object, so Step starts
  // nothing new until this is false.
  return brain && brain->IsBlending();
}

bool Free(const hf::Node* slot) {
  auto* c = slot->GetComponent<hf::Collider>();
  // DragPiece switches off the collider of a slot it fills or snaps to, so an enabled one marks a
  // slot that can still take a piece.
  return slot->ActiveInHierarchy() && c && c->Enabled();
}

/// The piece of a parent whose turn it is: active, with its collider on.
template <class T>
T* Turn(hf::Node* parent) {
  for (int i = 0; parent && i < parent->ChildCount(); ++i) {
    hf::Node* n = parent->GetChild(i);
    auto* c = n->GetComponent<hf::Collider>();
    // A piece still tweening is passed over, as it would move away from the point where the press
    // is aimed.
    if (n->ActiveInHierarchy() && c && c->Enabled() && !hf::Tweens::IsTweening(n))
      if (T* piece = n->GetComponent<T>()) return piece;
  }
  return nullptr;
}

}  // namespace

bool DragPlayer::Handles(const LevelStatus& task) const {
  // Step tests for the same five kinds; a new one has to be added in both places, or it is
  // accepted here and then never played.
  return dynamic_cast<const Brick*>(&task) || dynamic_cast<const Board*>(&task) ||
         dynamic_cast<const FixMirror*>(&task) || dynamic_cast<const Puzzle*>(&task) ||
         dynamic_cast<const Classify*>(&task);
}

void DragPlayer::Tap(hf::Vector2 at, hf::InputState& input) {
  input.QueueDown(at);
  tapAt = at;
  // Only the press is queued now. Step queues the release on a later call, once the press has been
  // read, and then lets one more call pass before it looks at the task again.
  tapDown = true;
}

void DragPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  if (input.HasPendingEvents()) return;
  if (tapDown) {
    input.QueueUp(tapAt);
    tapDown = false;
    waitFrames = 1;
    return;
  }
  if (finger.Busy()) {
    if (!finger.Step(input, dt)) waitFrames = 2;  // let the game see the release before looking again
    return;
  }
  if (waitFrames > 0) {
    --waitFrames;
    return;
  }
  // Asked only after taps and gestures are finished, so a finger that is already down is still
  // lifted when the task ends or the camera starts to move.
  if (task.IsOver() || Blending()) return;
  if (auto* brick = dynamic_cast<Brick*>(&task)) return PlayBrick(*brick, input);
  if (auto* board = dynamic_cast<Board*>(&task)) return PlayBoard(*board, input);
  if (auto* mirror = dynamic_cast<FixMirror*>(&task)) return PlayMirror(*mirror, input);
  if (auto* puzzle = dynamic_cast<Puzzle*>(&task)) return PlayPuzzle(*puzzle, input);
  if (auto* classify = dynamic_cast<Classify*>(&task)) return PlayClassify(*classify, input);
}

void DragPlayer::PlayBrick(Brick& brick, hf::InputState& input) {
  if (!brick.IsPlay()) return;
  // Knocking: tap every old tile still there, one after another; the hand keeps up.
  for (TileController* tile : brick.OldTiles()) {
    hf::Node* n = tile->GetNode();
    auto* c = n->GetComponent<hf::Collider>();
    if (!n->ActiveInHierarchy() || !c || !c->Enabled()) continue;
    hf::Vector2 at;
    // A tile whose screen point does not meet it in the ray test is skipped for now, and the next
    // one is tried.
    if (ScreenPointOf(n, at) && autoplay::RayMeets(at, n)) return Tap(at, input);
  }
  auto* tile = Turn<TileDragController>(brick.dragTileParent.Get());
  hf::Node* bed = brick.doneTile.Get();
  if (!tile || !bed || !bed->ActiveInHierarchy()) return;
  for (int i = 0; i < bed->ChildCount(); ++i) {
    hf::Node* slot = bed->GetChild(i);
    // Begin fails without queueing anything when the piece cannot be pressed, so the loop may
    // simply go on to the next slot.
    if (Free(slot) && tile->Matches(slot) && finger.Begin(tile, slot, input)) return;
  }
}

void DragPlayer::PlayBoard(Board& board, hf::InputState& input) {
  if (!board.IsPlay()) return;
  if (board.Step() == 1) {
    hf::Node* worn = board.wornModels ? board.wornModels->GetChild(board.NowWornIndex()) : nullptr;
    hf::Vector2 at;
    // Thirty frames make 29 moves and a release. If the board is still at step 1 after that,
    // another rub begins; no piece is carried until the step changes.
    if (worn && ScreenPointOf(worn, at)) finger.Rub(at, 30, input);
    return;
  }
  auto* piece = Turn<BoardDragController>(board.dragBoardParent.Get());
  hf::Node* slots = board.doneBoard.Get();
  if (!piece || !slots) return;
  for (int i = 0; i < slots->ChildCount(); ++i) {
    hf::Node* slot = slots->GetChild(i);
    if (Free(slot) && piece->Matches(slot) && finger.Begin(piece, slot, input)) return;
  }
}

void DragPlayer::PlayMirror(FixMirror& mirror, hf::InputState& input) {
  hf::Node* tray = mirror.dragMirrorParent.Get();
  hf::Node* frame = mirror.fixMirror.Get();
  if (!mirror.IsPlay() || !tray || !frame || hf::Tweens::IsTweening(tray)) return;
  // The search starts at child 1, so child 0 of the tray is never picked up.
  for (int i = 1; i < tray->ChildCount(); ++i) {
    hf::Node* n = tray->GetChild(i);
    auto* piece = n->GetComponent<MirrorDragController>();
    if (!piece || !n->ActiveInHierarchy() || hf::Tweens::IsTweening(n)) continue;
    // The place for a piece is the node under the frame that bears the same name; a piece without
    // one is passed over.
    hf::Node* place = frame->Find(n->Name());
    if (place && Free(place) && finger.Begin(piece, place, input)) return;
  }
}

void DragPlayer::PlayPuzzle(Puzzle& puzzle, hf::InputState& input) {
  hf::Node* bricks = puzzle.dragBrickParent.Get();
  hf::Node* wall = puzzle.fixWall.Get();
  if (!puzzle.IsPlay() || !bricks || !wall) return;
  auto* brick = Turn<BrickDragController>(bricks);
  if (!brick) return;
  for (int i = 0; i < wall->ChildCount(); ++i) {
    hf::Node* gap = wall->GetChild(i);
    // The first free gap is taken without asking the brick's Matches; the drop itself still asks
    // it.
    if (Free(gap) && finger.Begin(brick, gap, input)) return;
  }
}

void DragPlayer::PlayClassify(Classify& classify, hf::InputState& input) {
  if (!classify.IsPlaying() || !classify.list) return;
  hf::Node* left = classify.leftClassify.Get();
  hf::Node* right = classify.rightClassify.Get();
  const int waiting = (left ? left->ChildCount() : 0) + (right ? right->ChildCount() : 0);
  // Counts both holders together: at 0 any item may go, at 1 only the partner.
  if (waiting >= 2) return;  // a pair is being packed
  // The item in a holder shows which pair is open: its partner goes next.
  std::string open;
  for (hf::Node* holder : {left, right})
    if (holder && holder->ChildCount() == 1)
      if (auto* item = holder->GetChild(0)->GetComponent<ClassifyDargController>()) open = item->id;
  hf::Node* area = nullptr;
  // A depth-first search from the task node for a usable node on the slot layer. Children are
  // pushed in order and popped from the back, so the last child is looked at first.
  std::vector<hf::Node*> stack{classify.GetNode()};
  while (!stack.empty() && !area) {
    hf::Node* n = stack.back();
    stack.pop_back();
    if (n->Layer() == DragPiece::kSlotLayer && Free(n)) area = n;
    for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->GetChild(i));
  }
  if (!area) return;
  for (ClassifyDargController* item : classify.list->GetComponentsInChildren<ClassifyDargController>()) {
    // With an item of id "a" in a holder, only items with id "a" that are not yet put on remain;
    // with both holders empty, `open` is empty and the id is not compared.
    if (item->IsPutItOn() || (!open.empty() && item->id != open) || hf::Tweens::IsTweening(item->GetNode())) continue;
    if (finger.Begin(item, area, input)) return;
  }
}

HF_REGISTER_AUTOPLAY(DragPlayer)
