#include "game/minigames/righting/Righting.h"

#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/data/Validation.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuManager.h"
#include "game/foundation/Utils.h"

namespace {
std::string Degrees(float v) { return hf::FloatToJson(v).dump(); }
}  // namespace

float Righting::SignedAngle(float degrees) {
  // fmod keeps the sign of its input, hence the first correction. For example, 324 becomes -36,
  // -190 becomes 170, and 180 becomes -180, the included end of the range.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360;
  if (a >= 180) a -= 360;
  return a;
}

float Righting::CurrentTilt() const {
  return photoFrameModel ? SignedAngle(photoFrameModel->LocalEulerAngles().x) : 0.0f;
}

// ------------------------------------------------------------------ creation

void Righting::Awake() {
  LevelStatus::Awake();
  if (hf::Node* frame = photoFrameModel.Get()) defaultRotate = frame->LocalEulerAngles();
}

// ------------------------------------------------------------------ start: the hand takes the frame

void Righting::GamePlay() {
  LevelStatus::GamePlay();
  if (hf::Node* tip = dottedLineTip.Get()) tip->SetActive(true);
  if (hf::Node* left = leftHand.Get()) Own(hf::Tweens::MoveLocalZ(left, leftHandAwayZ, 0.5f).SetDelay(0.5f));
  // The right hand holds the frame; the player's hand would only idle in the corner, so it leaves
  // once it has come back from the start.
  if (hf::Node* idle = PlayerHandNode()) Own(hf::Tweens::MoveLocalZ(idle, -2, 0.3f).SetRelative().SetDelay(1.05f));
  if (hf::Node* right = rightHand.Get())
    Own(hf::Tweens::MoveLocal(right, rightHandHoldPosition, 0.5f).SetDelay(0.5f).OnComplete(Live(&Righting::HoldFrame)));
  else
    Invoke("HoldFrame", 1, Live(&Righting::HoldFrame));
  if (MenuManager* menu = MenuManager::Instance()) menu->GamePlay();
}

void Righting::HoldFrame() {
  // Set only now, so a finger cannot turn the frame while the hand is still on its way.
  isPlay = true;
  // The hand turns with the frame from now on.
  if (rightHand && photoFrameModel) rightHand->SetParent(photoFrameModel.Get(), true);
}

// ------------------------------------------------------------------ the finger

void Righting::Update() {
  if (!isPlay || IsOver()) return;
  if (hf::Input::GetPointer()) StartRighting();
  if (hf::Input::GetPointerUp()) StopRighting();
}

void Righting::StartRighting() {
  // A second finger or a pointer over the UI pauses the turning; the tilt reached so far stays in
  // offs.x.
  if (hf::Input::TouchCount() != 1 || Utils::IsPointerOverUi()) return;
  hf::Node* frame = photoFrameModel.Get();
  if (!frame) return;
  float d = hf::Input::GetTouch(0).deltaPosition.x;
  // At a speed of 0.1, moving 50 pixels to the right lowers the tilt by 5 degrees. The sum is kept
  // here and not read back from the frame, where -36 may come back as 324 and be cut to 35. The
  // frame jumps at the first touch if offs.x does not start at its real tilt.
  offs.x -= d * rotateSpeed;
  if (offs.x >= kMaxTilt) offs.x = kMaxTilt;
  else if (offs.x <= kMinTilt) offs.x = kMinTilt;
  hf::Vector3 now = frame->LocalEulerAngles();
  offs.y = now.y;
  // Only the tilt changes; whatever else the frame's turn holds stays.
  frame->SetLocalEulerAngles({offs.x, offs.y, now.z});
}

void Righting::StopRighting() {
  hf::Node* frame = photoFrameModel.Get();
  if (!frame) return;
  // A hair of slack: the tilt comes back through the frame's rotation, so a release
  // at exactly 5 degrees off may read a little more.
  if (std::abs(CurrentTilt() - doneRotate) > kTolerance + 1e-3f) return;  // not straight yet: try again
  // If the base refuses the win, the frame and the hand are left as they are.
  if (!Win()) return;
  isPlay = false;
  if (hf::Node* tip = dottedLineTip.Get()) tip->SetActive(false);
  hf::Vector3 now = frame->LocalEulerAngles();
  frame->SetLocalEulerAngles({doneRotate, now.y, now.z});
  // The hand must change parent before the move, because its target Z is local and would otherwise
  // be measured from the frame.
  ReleaseRightHand();
  if (hf::Node* right = rightHand.Get()) hf::Tweens::MoveLocalZ(right, rightHandAwayZ, 0.5f);
}

void Righting::ReleaseRightHand() {
  hf::Node* right = rightHand.Get();
  // Does nothing when the hand already sits under its default parent, so a skip before HoldFrame
  // is fine too.
  if (right && rightHandDefaultParent && right->Parent() != rightHandDefaultParent.Get())
    right->SetParent(rightHandDefaultParent.Get(), true);
}

// ------------------------------------------------------------------ skip and the done look

void Righting::SkipGame() {
  LevelStatus::SkipGame();
  // The hand's tween and its grip on the frame were stopped with the task; it lets
  // go wherever it is and leaves the view as after a win.
  ReleaseRightHand();
  if (hf::Node* right = rightHand.Get()) hf::Tweens::MoveLocalZ(right, rightHandAwayZ, 0.5f);
}

void Righting::DoneDefaultLevel() {
  LevelStatus::DoneDefaultLevel();
  // Sets the target tilt whatever the player did, with the other two angles as they were at Awake.
  if (hf::Node* frame = photoFrameModel.Get()) frame->SetLocalEulerAngles({doneRotate, defaultRotate.y, defaultRotate.z});
}

// ------------------------------------------------------------------ scene checks

void Righting::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  ExpectSet(report, photoFrameModel, "photoFrameModel");
  ExpectOutside(report, photoFrameModel.Get(), "photoFrameModel");
  ExpectSet(report, rightHandDefaultParent, "rightHandDefaultParent");
  if (ExpectSet(report, dottedLineTip, "dottedLineTip")) {
    ExpectInside(report, dottedLineTip.Get(), "dottedLineTip");
    if (dottedLineTip->IsChildOf(self)) ExpectFieldHidden(report, dottedLineTip.Get(), "dottedLineTip");
  }
  if (!(doneRotate > kMinTilt && doneRotate < kMaxTilt))
    report.Fault(self, "Righting.doneRotate (" + Degrees(doneRotate) + ") lies outside the tilt range -55..35");
  if (!(offs.x >= kMinTilt && offs.x <= kMaxTilt))
    report.Fault(self, "Righting.offs.x (" + Degrees(offs.x) + ") lies outside the tilt range -55..35");
  else if (std::abs(offs.x - doneRotate) <= kTolerance)
    report.Fault(self, "Righting.offs.x (" + Degrees(offs.x) + ") already hangs straight: within 5 degrees of doneRotate");
  if (!(rotateSpeed > 0)) report.Fault(self, "Righting.rotateSpeed must be above zero");
}

HF_REGISTER_COMPONENT(Righting)
