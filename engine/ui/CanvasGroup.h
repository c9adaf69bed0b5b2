#pragma once
// A group setting for a UI subtree: its alpha multiplies into every element
// below; a non-interactable group makes the buttons, toggles and sliders below
// unusable (they still catch the pointer); a group that does not block ray casts
// lets the pointer pass through its elements as if they were not there.

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class CanvasGroup : public Component, public AlphaTarget {
  HF_COMPONENT(CanvasGroup, Component)
  HF_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)

 public:
  float alpha = 1;  ///< 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Groups above this node do not reach into it.
  bool ignoreParentGroups = false;

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = Mathf::Clamp01(a); }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool i) { interactable = i; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool b) { blocksRaycasts = b; }
};

/// What the enabled canvas groups on a node and above it add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Applies the groups on one node below what has been gathered so far (walking down).
  void EnterNode(const Node& node);
  /// Gathers every group from the root down to `node` (walking up).
  static GroupState Of(const Node* node);
};

}  // namespace hf
