#pragma once
// The player's hand and the ten tool models it can hold. The hand's animator
// takes its pose from the int parameter "Status": 0 is the rest pose, each tool
// sets its own (see the Switch operations).

#include "engine/animation/Animator.h"
#include "engine/data/ComponentRegistry.h"

/// The tool a task puts into the player's hand.
enum class ToolType : int32_t {
  Hammer = 0,
  Clip = 1,
  Broom = 2,
  Paint = 3,
  Spatula = 4,
  Hamburger = 5,
  Mop = 6,
  Hammer2 = 7,
  Rag = 8,
  WaterPipe = 9,
};
HF_ENUM(ToolType, {"Hammer", ToolType::Hammer}, {"Clip", ToolType::Clip}, {"Broom", ToolType::Broom},
        {"Paint", ToolType::Paint}, {"Spatula", ToolType::Spatula}, {"Hamburger", ToolType::Hamburger},
        {"Mop", ToolType::Mop}, {"Hammer2", ToolType::Hammer2}, {"Rag", ToolType::Rag},
        {"WaterPipe", ToolType::WaterPipe})

class HandController : public hf::Component {
  HF_COMPONENT(HandController, hf::Component)
  HF_FIELDS(HandController, hammer, clip, broom, paint, spatula, mop, hamburger, hammer2, rag, waterPipe)

 public:
  // Tool models held by the hand; the children of the level manager's tools parent.
  hf::Ptr<hf::Node> hammer;
  hf::Ptr<hf::Node> clip;
  hf::Ptr<hf::Node> broom;
  hf::Ptr<hf::Node> paint;
  hf::Ptr<hf::Node> spatula;
  hf::Ptr<hf::Node> mop;
  hf::Ptr<hf::Node> hamburger;
  hf::Ptr<hf::Node> hammer2;
  hf::Ptr<hf::Node> rag;
  hf::Ptr<hf::Node> waterPipe;

  /// Local position recorded on the hand's first frame.
  hf::Vector3 DefaultPos() const { return defaultPos; }
  /// Local Euler angles (degrees) recorded on the hand's first frame.
  hf::Vector3 DefaultRotate() const { return defaultRotate; }

  // Each shows its tool node and sets the hand's "Status".
  void SwitchHammer();     ///< Status 1
  void SwitchClip();       ///< Status 5
  void SwitchBroom();      ///< Status 3
  void SwitchPaint();      ///< Status 1
  void SwitchSpatula();    ///< Status 1
  void SwitchHamburger();  ///< Status 1
  void SwitchMop();        ///< Status 3
  void SwitchHammer2();    ///< Status 1
  void SwitchRag();        ///< Status 6
  /// Also starts the pipe's child effect "Effect". Status 1.
  void SwitchWaterPipe();

  /// The tool node for `type`; null outside 0..9 or when unset.
  hf::Node* ToolNode(ToolType type) const;
  /// The hand's animator (on its node or below); null when there is none.
  hf::Animator* Anim() const;
  /// Sets the animator's "Status" (0 = rest pose).
  void SetStatus(int status);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Start() override;

 private:
  void Show(const hf::Ptr<hf::Node>& tool, int status);

  hf::Vector3 defaultPos;
  hf::Vector3 defaultRotate;
};
