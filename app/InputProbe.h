#pragma once
// A test and demo aid that shows input reaching the game: it writes what the
// pointer does to its node into the save store (so the trace and `homefix prefs`
// show it). Keys, after the `key` prefix:
//   Down, Up   presses and releases on the node's collider, counted
//   Held       the last press's length in milliseconds of game-clock time
//   UpAt       where the pointer was released, "x,y" in screen pixels
//   Click      clicks of the Button on the node, counted

#include <string>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf::app {

class InputProbe : public Component {
  HF_COMPONENT(InputProbe, Component)
  HF_FIELDS(InputProbe, key)

 public:
  std::string key = "Probe";

 protected:
  void Start() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  void Count(const std::string& what);
  double downAt_ = 0;
};

}  // namespace hf::app
