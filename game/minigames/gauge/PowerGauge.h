#pragma once
// The power gauge shared by the microwave and the coffee tasks: a panel faded
// in by its canvas group, an arrow whose anchored X sweeps to 945 and back
// without end, and a stop button shown once the panel is in. The task reads
// the arrow where the stop press froze it and decides the result itself.

#include <functional>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

struct PowerGauge {
  /// The tweens Begin starts, so a task can own them.
  struct Run {
    hf::Tween fade;
    hf::Tween sweep;
  };

  /// Anchored X the arrow sweeps to from its scene position, canvas units.
  static constexpr float kSweepTo = 945;

  /// Fades the panel (`storage`, with a canvas group) in over 0.3 s after 0.5 s, then shows
  /// `stopBtn` and wires its click to `onStop`; the arrow starts sweeping 0.8 s from now,
  /// 2 s each way.
  static Run Begin(hf::Node* storage, hf::RectTransform* arrow, hf::Button* stopBtn, std::function<void()> onStop);
  /// Stops the arrow where it is (its tweens are killed, not completed) and fades the
  /// panel out over 0.3 s after 0.5 s. Returns the arrow's anchored X.
  static float Freeze(hf::Node* storage, hf::RectTransform* arrow, hf::Tween* fadeOut = nullptr);
  /// The arrow's anchored X (0 without an arrow).
  static float ArrowX(const hf::RectTransform* arrow) { return arrow ? arrow->AnchoredPosition().x : 0; }
};
