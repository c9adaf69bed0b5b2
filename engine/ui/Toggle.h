#pragma once
// A toggle: an on flag that a click flips, with value-change handlers, and an
// optional group that keeps one toggle of the group on.
//
// Group rules: turning a toggle on turns the group's other toggles off first
// (their handlers run, then this one's). Unless the group allows all off, the
// last toggle on cannot be turned off, by a click or in code; ToggleGroup::
// SetAllTogglesOff is the way to clear such a group. Only toggles that are
// enabled on active nodes take part.

#include <vector>

#include "engine/ui/Selectable.h"

namespace hf {

class ToggleGroup;

class Toggle : public Selectable {
  HF_COMPONENT(Toggle, Selectable)
  HF_FIELDS(Toggle, isOn, group, graphic)

 public:
  /// Runs with the new value after every change.
  UiEvent<bool> onValueChanged;
  /// The checkmark: drawn only while the toggle is on.
  Ptr<Graphic> graphic;

  bool IsOn() const { return isOn; }
  /// Changes the flag (group rules apply) and runs the handlers if it changed.
  void SetIsOn(bool on);
  /// Changes the flag without running handlers (group rules still apply).
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* Group() const { return group.Get(); }
  /// Moves the toggle into `g` (null: out of any group); states are left as they are.
  void SetGroup(ToggleGroup* g);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUiClick() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void RefreshGraphic();
  bool isOn = false;
  Ptr<ToggleGroup> group;
  Ptr<ToggleGroup> registeredIn_;
};

class ToggleGroup : public Component {
  HF_COMPONENT(ToggleGroup, Component)
  HF_FIELDS(ToggleGroup, allowSwitchOff)

 public:
  /// When true the player (and code) may turn the last toggle off.
  bool allowSwitchOff = false;

  bool AllowSwitchOff() const { return allowSwitchOff; }
  void SetAllowSwitchOff(bool a) { allowSwitchOff = a; }
  /// Toggles of this group that are enabled on active nodes, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> ActiveTogglesOn() const;
  bool AnyTogglesOn() const { return !ActiveTogglesOn().empty(); }
  /// Turns every toggle off, allowed or not; handlers run when `notify`.
  void SetAllTogglesOff(bool notify = true);

 protected:
  /// Settles the starting state: at most one on, and one on unless all off is allowed.
  void Start() override;

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  std::vector<Ptr<Toggle>> toggles_;
};

}  // namespace hf
