#pragma once
// An item of the classify task. While the task is played and the item is not
// yet taken, it can be carried (never below world height 0.3, minHeight);
// released over the drop area (a layer-9 collider within 1 below it) it asks
// its owner whether a holder takes it; refused, or over nothing, it is back
// where it lay at once.

#include "engine/data/ComponentRegistry.h"
#include "game/minigames/drag/DragPiece.h"

/// Which holder of the tray takes an item.
enum class ClassifyType : int32_t { Left = 0, Right = 1 };
HF_ENUM(ClassifyType, {"Left", ClassifyType::Left}, {"Right", ClassifyType::Right})

class Classify;

class ClassifyDargController : public DragPiece {
  HF_COMPONENT(ClassifyDargController, DragPiece)
  HF_FIELDS(ClassifyDargController, id, classifyType, classifyParent, defaultRotate, minHeight)

 public:
  /// The pair the item belongs to.
  std::string id;
  ClassifyType classifyType = ClassifyType::Left;
  hf::Ptr<Classify> classifyParent;
  /// Local Euler angles (degrees) the item takes in its holder.
  hf::Vector3 defaultRotate;
  /// Lowest world height the item is carried at.
  float minHeight = 0.3f;

  bool IsPutItOn() const { return isPutItOn; }

  bool GateOpen() const override;
  hf::Vector3 CarryPosition(hf::Vector3 target) const override {
    return {target.x, target.y < minHeight ? minHeight : target.y, target.z};
  }
  hf::Vector3 DropDirection() const override { return hf::Vector3::Down(); }
  float DropLength() const override { return 1; }
  bool Matches(const hf::Node*) const override { return true; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Place(hf::Node* slot) override;

 private:
  bool isPutItOn = false;
};
