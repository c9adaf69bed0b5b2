/*
 * Runs a floor repair in two stages: worn boards are rubbed away, then new ones are laid. GamePlay
 * sends the right hand to the first worn board, and its arrival lets Update pass pointer movement
 * to CheckWornBoard. At weight 100 StartNextWornBoard clears the board and sends the hand on, or,
 * after the last, turns `step` to 2 and opens the first new board. Each HandleFixBoard call counts
 * one board as laid and opens the next, until Win(). Both stages share `isPlay`, which is off
 * while the hand travels.
 */
#include "game/minigames/drag/Board.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/drag/BoardDragController.h"
#include "game/services/AudioManager.h"
#include "game/services/EffectSource.h"

namespace {
// The sanding block the right hand rubs the worn boards with.
constexpr const char* kSander = "Sander";
}  // namespace

void Board::Awake() {
  LevelStatus::Awake();
  // Both start at the number of new boards; dragBoardNum then stays fixed while curDragBoardNum
  // falls, and their difference is the next board's index.
  dragBoardNum = curDragBoardNum = dragBoardParent ? dragBoardParent->ChildCount() : 0;
  audioSource = GetComponent<EffectSource>();
}

void Board::GamePlay() {
  LevelStatus::GamePlay();
  if (leftHand) Own(hf::Tweens::MoveLocalZ(leftHand, -2, 0.5f).SetDelay(0.5f));
  ShowSander(true);
  // The right hand sands; the player's hand would only idle in the corner, so it leaves once it
  // has come back from the start.
  if (hf::Node* idle = PlayerHandNode()) Own(hf::Tweens::MoveLocalZ(idle, -2, 0.3f).SetRelative().SetDelay(1.05f));
  PlayerRightHandMove(0.5f);
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// Caches the board's parts before the move, because the arrival callback and CheckWornBoard read
// them. Rubbing opens `delay` + 0.5 seconds from now, which is 1 second after GamePlay and 2
// seconds after a board is finished.
void Board::PlayerRightHandMove(float delay) {
  hf::Node* worn = wornModels ? wornModels->GetChild(nowWornIndex) : nullptr;
  if (!worn) return;
  curWornBoardPos = worn->Find("Pos");
  curWornBoardRenderer = worn->GetComponent<hf::SkinnedMeshRenderer>();
  auto arrived = Live([this] {
    isPlay = true;
    // A board that came worn already starts from its own weight.
    if (hf::SkinnedMeshRenderer* r = curWornBoardRenderer.Get()) curWornBoardWeight = r->GetBlendShapeWeight(0);
    // The pointer may already be down; its first check must not count as movement.
    lastDownPos = hf::Input::PointerPosition();
  });
  hf::Node* pos = curWornBoardPos.Get();
  if (rightHand && pos) Own(hf::Tweens::Move(rightHand, pos->Position() + offset, 0.5f).SetDelay(delay).OnComplete(arrived));
  else Own(hf::Tweens::Timer(GetNode(), 0.5f + delay).OnComplete(arrived));
}

void Board::Update() {
  // `isPlay` is also on in the second stage, so the test on `step` is what keeps a drag of a new
  // board from being taken for rubbing.
  if (!isPlay || step != 1 || IsOver()) return;
  if (hf::Input::GetPointerDown()) {
    // The press itself is no rub: the last position is stale until now.
    lastDownPos = hf::Input::PointerPosition();
    return;
  }
  if (hf::Input::GetPointer()) CheckWornBoard();
  if (hf::Input::GetPointerUp()) StopRubSound();
}

void Board::StopRubSound() {
  if (EffectSource* sound = audioSource.Get(); sound && sound->IsPlaying()) sound->Stop();
}

void Board::CheckWornBoard() {
  hf::Vector2 at = hf::Input::PointerPosition();
  if (hf::Vector2::Distance(at, lastDownPos) > 0) {
    if (EffectSource* sound = audioSource.Get(); sound && !sound->IsPlaying()) sound->Play();
    curWornBoardWeight += 1;
    // The shape gets a capped value because a starting weight need not be whole: 99.5 becomes
    // 100.5, is shown as 100 and still ends the board below.
    if (hf::SkinnedMeshRenderer* r = curWornBoardRenderer.Get())
      r->SetBlendShapeWeight(0, std::min(curWornBoardWeight, 100.0f));
    if (rightHand)
      rightHand->SetPosition(rightHand->Position() + hf::Vector3{static_cast<float>(direction) * 0.00625f, 0.00625f, 0});
    if (curWornBoardWeight >= 100) StartNextWornBoard();
  }
  lastDownPos = at;
}

// `isPlay` goes off first and shuts Update out until the hand arrives again. Board and hand wait
// 0.5 seconds and slide off for 0.5; the hand sets out for the next board only at 1.5, so its two
// moves do not overlap.
void Board::StartNextWornBoard() {
  StopRubSound();
  isPlay = false;
  if (hf::Node* worn = wornModels ? wornModels->GetChild(nowWornIndex) : nullptr)
    Own(hf::Tweens::MoveLocalX(worn, 2, 0.5f).SetRelative().SetDelay(0.5f));
  if (rightHand) Own(hf::Tweens::MoveX(rightHand, static_cast<float>(direction) * 3, 0.5f).SetRelative().SetDelay(0.5f));
  nowWornIndex += 1;
  if (wornModels && nowWornIndex < wornModels->ChildCount()) {
    PlayerRightHandMove(1.5f);
    return;
  }
  isPlay = true;
  step = 2;
  // Sanding is over; the hand leaves with the last worn board and goes on to other tasks bare.
  ShowSander(false);
  ShowTurn(0);
  if (doneBoard) doneBoard->SetActive(true);
}

void Board::ShowSander(bool on) {
  if (hf::Node* sander = rightHand ? rightHand->Find(kSander) : nullptr) sander->SetActive(on);
}

void Board::SkipGame() {
  LevelStatus::SkipGame();
  ShowSander(false);
}

void Board::ShowTurn(int index) {
  hf::Node* parent = dragBoardParent.Get();
  if (!parent || index < 0 || index >= parent->ChildCount()) return;
  hf::Node* board = parent->GetChild(index);
  if (auto* c = board->GetComponent<hf::Collider>()) c->SetEnabled(true);
  if (hf::Node* effect = board->Find("Effect")) effect->SetActive(true);
}

void Board::HandleFixBoard() {
  if (IsOver()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Check);
  curDragBoardNum -= 1;
  if (curDragBoardNum > 0) {
    // With 3 boards, the first one laid leaves 2 and opens index 3 - 2 = 1, the second opens index
    // 2, and the third leaves 0 and wins. This counts on laid boards keeping their place among the
    // children.
    ShowTurn(dragBoardNum - curDragBoardNum);
    return;
  }
  Win();
}

// Reaches the finished floor from whatever stage the play was in, by turning on child 0 of each
// slot as if all boards had been laid.
void Board::DoneDefaultLevel() {
  StopRubSound();
  if (hf::Node* slots = doneBoard.Get()) {
    slots->SetActive(true);
    for (int i = 0; i < slots->ChildCount(); ++i)
      if (slots->GetChild(i)->ChildCount() > 0) slots->GetChild(i)->GetChild(0)->SetActive(true);
  }
  LevelStatus::DoneDefaultLevel();
}

void Board::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  if (!GetComponent<EffectSource>()) report.Fault(self, "Board needs an EffectSource for the rubbing sound");
  if (direction != 1 && direction != -1) report.Fault(self, "Board.direction must be 1 or -1");
  const hf::Node* worn = wornModels.Get();
  if (ExpectSet(report, worn, "wornModels") && worn->ChildCount() == 0) report.Fault(worn, "Board.wornModels holds no worn boards");
  for (int i = 0; worn && i < worn->ChildCount(); ++i) {
    const hf::Node* b = worn->GetChild(i);
    auto* r = b->GetComponent<hf::SkinnedMeshRenderer>();
    if (!r || r->BlendShapeCount() < 1) report.Fault(b, "Board: a worn board needs a SkinnedMeshRenderer with a blend shape");
    if (!b->Find("Pos")) report.Fault(b, "Board: a worn board needs a child \"Pos\"");
  }
  const hf::Node* boards = dragBoardParent.Get();
  const hf::Node* slots = doneBoard.Get();
  if (ExpectSet(report, boards, "dragBoardParent") && boards->ChildCount() == 0)
    report.Fault(boards, "Board.dragBoardParent holds no new boards");
  ExpectSet(report, slots, "doneBoard");
  ExpectFieldHidden(report, slots, "doneBoard");
  for (int i = 0; slots && i < slots->ChildCount(); ++i) {
    const hf::Node* slot = slots->GetChild(i);
    if (slot->ChildCount() == 0 || slot->GetChild(0)->ActiveSelf())
      report.Fault(slot, "Board: a slot needs an inactive child 0 (the board laid)");
  }
  for (int i = 0; boards && i < boards->ChildCount(); ++i) {
    const hf::Node* board = boards->GetChild(i);
    auto* drag = board->GetComponent<BoardDragController>();
    if (!drag) {
      report.Fault(board, "Board: every child of dragBoardParent needs a BoardDragController");
      continue;
    }
    if (auto* c = board->GetComponent<hf::Collider>(); c && c->Enabled())
      report.Fault(board, "Board: a new board's collider must start off (it comes on at its turn)");
    const hf::Node* effect = board->Find("Effect");
    if (!effect || effect->ActiveSelf()) report.Fault(board, "Board: a new board needs an inactive child \"Effect\"");
    // Slots are found by name, the same rule as BoardDragController::Matches. An unset doneBoard
    // was reported above, so it adds no fault per board.
    const hf::Node* slot = slots ? slots->Find(board->Name()) : nullptr;
    if (!slot) {
      if (slots) report.Fault(board, "Board: no slot named \"" + board->Name() + "\" in doneBoard");
      continue;
    }
    if (std::string why = drag->ReachProblem(slot); !why.empty()) report.Fault(slot, "Board: the slot " + why);
  }
}

HF_REGISTER_COMPONENT(Board)
