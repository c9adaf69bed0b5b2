#pragma once
// One pull-out box inside the fridge (tagged "FridgeBox", with its own
// collider). Its children are its slots. Pulled out it turns its own collider
// off, so rays reach the slots inside; pushed back it turns it on again.

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"

class FridgeBox : public hf::Component {
  HF_COMPONENT(FridgeBox, hf::Component)

 public:
  bool IsOpen() const { return isOpen; }
  void SetIsOpen(bool open) { isOpen = open; }
  /// Items placed in this box's slots; kept by the fridge game.
  int CurBoxItemNum() const { return curBoxItemNum; }
  void SetCurBoxItemNum(int num) { curBoxItemNum = num; }

  /// Pulls the box out to a local pose (position; Euler angles in degrees) over 0.35 s.
  /// A push-back still running stops where it is.
  void OpenAnim(hf::Vector3 position, hf::Vector3 rotate);
  /// Pushes the box back to the pose it had on creation over 0.25 s. A pull-out still
  /// running stops where it is, so its end never turns the slots on in a closed box.
  void ResetAnim();
  /// How long the push-back takes.
  static constexpr float kPushSeconds = 0.25f;
  /// In the pose it had on creation, with no animation running.
  bool IsHome() const;

  /// Tag "FridgeBox", a collider off until play, slots as the only children.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;

 private:
  void SetColliderEnabled(bool on);
  void StopAnim();

  /// True from the start of the pull-out to the end of the push-back.
  bool isOpen = false;
  hf::Vector3 defaultPos;
  hf::Vector3 defaultRotate;
  int curBoxItemNum = 0;
  /// The pull-out or push-back running, if any.
  hf::TweenSequence anim;
};
