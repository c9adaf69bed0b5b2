#pragma once
// On a task's world-space start prompt: the prompt faces the camera and stays readable at rest.
// Where the room's layout puts a prompt across a side or the top of the screen, it slides back
// inside a margin (a prompt whose middle is off screen belongs to a task out of view and stays
// put); where two prompts overlap on screen, the later one moves up until they don't.
// The shift is worked out afresh every frame from the prompt's own place (the room turns), so it
// never accumulates, and a prompt that fits keeps the place on screen the scene gave it. It is drawn
// nearer the camera (and smaller by as much, so it looks the same), in front of the room.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

class PromptPlacement : public hf::Component {
  HF_COMPONENT(PromptPlacement, hf::Component)
  HF_FIELDS(PromptPlacement, margin)

 public:
  /// Screen pixels kept free at the sides and the top.
  float margin = 24;

  /// The screen-pixel move applied this frame (zero when the prompt fits).
  hf::Vector2 Shift() const { return shift; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool ScreenBounds(hf::Vector2& lo, hf::Vector2& hi) const;

  hf::Vector3 home, homeScale;
  bool hasHome = false;
  hf::Vector2 shift;
  hf::Vector2 placedLo, placedHi;
  int64_t placedFrame = -1;
  static std::vector<PromptPlacement*>& All();
};
