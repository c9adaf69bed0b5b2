/*
 * Moves a broom up and down a band with the pointer and counts each arrival at the top or bottom
 * until there are enough to win. TakeFrameAxis gathers the pointer's movement into pendingAxis
 * once a frame, and FixedUpdate has Sweep spend it on moving the hand, finding its zone and
 * raising handleCount. The first press makes ScareSpiders set the spiders off; at kEndStrokes the
 * waiting ones run too, and at kWinStrokes WebSwept ends play. GameDone and SkipGame then hide the
 * clump of web on the broom.
 */
#include "game/minigames/spiderweb/SpiderWeb.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuManager.h"
#include "game/minigames/spiderweb/SpiderController.h"

namespace {
// Takes the hand as a parameter because Validate checks the hands of the scene's game managers,
// while BroomWeb uses playerHand.
hf::Node* ClumpOf(const HandController* hand) {
  hf::Node* broom = hand ? hand->broom.Get() : nullptr;
  return broom ? broom->GetChild(0) : nullptr;
}
}  // namespace

hf::Node* SpiderWeb::BroomWeb() const { return ClumpOf(playerHand.Get()); }

// ------------------------------------------------------------------ creation and start

void SpiderWeb::Awake() {
  LevelStatus::Awake();
}

void SpiderWeb::GamePlay() {
  LevelStatus::GamePlay();
  // A press during this half second is ignored and does not use up the first press that scares the
  // spiders.
  Own(hf::Tweens::Timer(GetNode(), 0.5f).OnComplete(Live([this] { isPlay = true; })));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

// ------------------------------------------------------------------ the first press scares the spiders

void SpiderWeb::Update() {
  // Comes before the guards so that a frame without a fixed step still has its movement gathered,
  // and a frame outside play clears it.
  TakeFrameAxis();
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointerDown() && !isFirst) ScareSpiders();
}

void SpiderWeb::ScareSpiders() {
  // True means the first press has already happened. It is set before the null check, so the scare
  // is tried once even with no spiders.
  isFirst = true;
  hf::Node* parent = spiders.Get();
  if (!parent) return;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    hf::Node* spider = parent->GetChild(i);
    auto* ctrl = spider->GetComponent<SpiderController>();
    if (!ctrl) continue;
    // isStop takes precedence over isFall when both are set. A waiting spider only moves to its
    // point here; Sweep makes it run off later.
    if (ctrl->isStop) Own(hf::Tweens::Move(spider, ctrl->stopPos, 0.2f));
    else if (ctrl->isFall) ctrl->Fall();
    else Own(ctrl->Move());
  }
}

// ------------------------------------------------------------------ sweeping, every fixed step

void SpiderWeb::TakeFrameAxis() {
  int64_t frame = hf::Time::FrameCount();
  // Update and FixedUpdate both call this, and a frame may hold several fixed steps or none. The
  // first call of a frame reads the axis and the rest return: with 0.6 of movement and three
  // steps, 0.6 is added once, not three times.
  if (frame == axisFrame) return;
  axisFrame = frame;
  // Adds up over frames that have no fixed step: 0.2 and then 0.3 give the next Sweep 0.5.
  if (isPlay && hf::Input::GetPointer()) pendingAxis += hf::Input::GetAxis("Mouse Y");
  else pendingAxis = 0;  // movement while not sweeping never reaches the broom
}

void SpiderWeb::FixedUpdate() {
  TakeFrameAxis();
  if (!isPlay || IsOver() || !hf::Input::GetPointer()) return;
  Sweep();
}

void SpiderWeb::Sweep() {
  hf::Node* hand = playerHand ? playerHand->GetNode() : nullptr;
  if (!hand) return;
  // The whole amount is taken at once, so whatever the speed limit cuts off below is lost rather
  // than carried into the next step.
  float a = pendingAxis;
  pendingAxis = 0;
  hf::Vector3 p = hand->LocalPosition();
  // At or past an end the hand is put back on the limit and movement further out is dropped, while
  // movement back into the band still counts.
  if (p.y <= handMinPos) {
    p.y = handMinPos;
    hand->SetLocalPosition(p);
    if (a < 0) a = 0;
  }
  if (p.y >= handMaxPos) {
    p.y = handMaxPos;
    hand->SetLocalPosition(p);
    if (a > 0) a = 0;
  }
  // The speed limit holds at the ends of the band too: a fast flick down from the
  // top must not carry the broom past the bottom in one step.
  a = std::clamp(a, -kAxisLimit, kAxisLimit);
  // This step may overshoot an end slightly; the next Sweep puts the hand back on the limit.
  hand->Translate(hf::Vector3::Up() * (a * kHandSpeed * hf::Time::FixedDeltaTime()), true);

  float y = hand->LocalPosition().y;
  // The zone is judged after the move, and broomType makes a stay in it count once however many
  // steps it lasts. Passing through the middle resets broomType, so top, middle, top counts two
  // strokes without the bottom being reached.
  if (y >= handMaxPos - kTopMargin && broomType != BroomType::Top) {
    broomType = BroomType::Top;
    ++handleCount;
    if (spiderWeb) spiderWeb->SetBlendShapeWeight(0, 100);
  }
  if (y < handMaxPos - kTopMargin && y > handMinPos + kBottomMargin && broomType != BroomType::Default) {
    broomType = BroomType::Default;
    SetWeb(0, 0);
  }
  if (y <= handMinPos + kBottomMargin && broomType != BroomType::Down) {
    broomType = BroomType::Down;
    ++handleCount;
    if (spiderWeb) spiderWeb->SetBlendShapeWeight(1, 100);
  }
  if (handleCount < kEndStrokes) return;
  // handleCount stays at or above kEndStrokes from now on, so isEnd keeps the waiting spiders from
  // being sent off again at every step.
  if (!isEnd) {
    isEnd = true;
    if (hf::Node* parent = spiders.Get())
      for (int i = 0; i < parent->ChildCount(); ++i)
        if (auto* ctrl = parent->GetChild(i)->GetComponent<SpiderController>(); ctrl && ctrl->isStop) Own(ctrl->Move());
  }
  if (handleCount >= kWinStrokes) WebSwept();
}

void SpiderWeb::SetWeb(float top, float bottom) {
  if (!spiderWeb) return;
  spiderWeb->SetBlendShapeWeight(0, top);
  spiderWeb->SetBlendShapeWeight(1, bottom);
}

// ------------------------------------------------------------------ the win

void SpiderWeb::WebSwept() {
  // Goes no further if play has already ended, so the win is not shown or saved twice.
  if (!EndPlay()) return;
  isPlay = false;
  // The web disappears from its place as the clump appears on the broom, which makes it look
  // carried off.
  if (spiderWeb) spiderWeb->GetNode()->SetActive(false);
  if (hf::Node* clump = BroomWeb()) clump->SetActive(true);
  PlayDoneEffect();
  if (HandController* hand = playerHand.Get())
    Own(hf::Tweens::MoveLocal(hand->GetNode(), {0.7f, 0, -4}, 0.5f).SetRelative().SetDelay(1.5f));
  // Saved right away, without waiting for the hand, which leaves only after 1.5 s.
  SaveWin();
}

// ------------------------------------------------------------------ the end

void SpiderWeb::GameDone() {
  // The broom is shared with later tasks; the web it carried off stays with this one.
  if (hf::Node* clump = BroomWeb()) clump->SetActive(false);
  LevelStatus::GameDone();
}

void SpiderWeb::SkipGame() {
  LevelStatus::SkipGame();
  // A skip before the win finds the clump still hidden, and hiding it again changes nothing.
  if (hf::Node* clump = BroomWeb()) clump->SetActive(false);
}

// ------------------------------------------------------------------ scene checks

void SpiderWeb::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  if (ExpectSet(report, spiderWeb, "spiderWeb")) {
    ExpectInside(report, spiderWeb->GetNode(), "spiderWeb");
    // Sweep writes to blend shapes 0 and 1, so both must exist.
    if (spiderWeb->BlendShapeCount() < 2)
      report.Fault(spiderWeb->GetNode(), "SpiderWeb.spiderWeb's mesh has " + std::to_string(spiderWeb->BlendShapeCount()) +
                                             " blend shapes; it needs two (swept at the top, at the bottom)");
  }
  if (ExpectSet(report, spiders, "spiders")) {
    ExpectInside(report, spiders.Get(), "spiders");
    for (int i = 0; i < spiders->ChildCount(); ++i) {
      const hf::Node* spider = spiders->GetChild(i);
      const auto* ctrl = spider->GetComponent<SpiderController>();
      if (!ctrl) {
        report.Fault(spider, "SpiderWeb: a child of spiders has no SpiderController");
        continue;
      }
      // A point given in the web's own space instead would lie by the room's origin.
      float away = hf::Vector3::Distance(ctrl->stopPos, spider->Position());
      // The distance matters only for spiders that wait, since stopPos is not used for the others.
      if (ctrl->isStop && away > kStopReach)
        report.Fault(spider, "SpiderController.stopPos is a world position; it lies " + hf::FloatToJson(away).dump() +
                                 " from the spider, farther than " + hf::FloatToJson(kStopReach).dump() +
                                 " (the edge of its web)");
    }
  }
  // If the end zones met, a height inside both would switch broomType to Top and then to Down in
  // the same step, counting two strokes at every step with the broom held still.
  if (!(handMinPos + kBottomMargin < handMaxPos - kTopMargin))
    report.Fault(self, "SpiderWeb: the band from handMinPos (" + hf::FloatToJson(handMinPos).dump() + ") to handMaxPos (" +
                           hf::FloatToJson(handMaxPos).dump() + ") has no middle zone: it needs more than 0.3");
  // The clump of web on the broom, found through the scene's level manager.
  for (GameManager* game : SceneGameManagers()) {
    HandController* hand = game->playerHand.Get();
    // A manager without a hand, or a hand without a broom, is passed over here without a report.
    if (!hand || !hand->broom) continue;
    hf::Node* clump = ClumpOf(hand);
    if (!clump) report.Fault(hand->broom.Get(), "SpiderWeb: the broom has no child 0 (the clump of web it carries off)");
    ExpectHidden(report, clump, "the broom's child 0 (its clump of web)");
  }
}

HF_REGISTER_COMPONENT(SpiderWeb)
