#pragma once
// The progress rule of the rubbing tasks (wall painting, stain scrubbing, knife
// cleaning). The raw bar is the surface's painted share as its coverage link
// shows it; the bar the player sees is the share of what was still unpainted
// when play began that is painted now. Rubbing ends on a release with the bar
// at the family's threshold or more.
//
// A surface with nothing left to paint at the start (a mask that marks no
// texel, a knife already clean) would make the scale 1 / (1 - start) infinite
// and the bar NaN, and the first release would end the task untouched. Such a
// surface keeps its bar at 0 and never ends by rubbing; the scene check of each
// family reports it (ExpectSomethingToPaint).

#include "engine/data/Validation.h"
#include "engine/paint/PaintSurface.h"

/// Which rubbing task a threshold belongs to.
enum class PaintingKind : int32_t { Wall = 0, Stains = 1, Knife = 2 };

class PaintingProgress {
 public:
  /// The bar a release must reach to end the rubbing, per family.
  static constexpr float Threshold(PaintingKind kind) {
    switch (kind) {
      case PaintingKind::Wall: return 0.85f;
      case PaintingKind::Stains: return 0.8f;
      case PaintingKind::Knife: return 0.8f;
    }
    return 1;
  }
  /// Less than this share left to paint at the start counts as nothing to paint.
  static constexpr float kNothingLeft = 1e-4f;

  /// Play begins with the raw bar at `raw` (0..1).
  void Begin(float raw);
  /// The bar the player sees for the raw bar `raw`, 0..1.
  float Bar(float raw) const;
  /// True when a release with the bar at `bar` ends the rubbing of `kind`.
  bool Reached(float bar, PaintingKind kind) const { return !nothingToPaint && bar >= Threshold(kind); }

  /// Raw bar when play began.
  float DefaultProgressNum() const { return defaultProgressNum; }
  /// Scale from painted share gained to the bar; 0 when nothing was left to paint.
  float ProgressProportion() const { return progressProportion; }
  bool NothingToPaint() const { return nothingToPaint; }

  /// Reports a surface that has nothing to paint at load (its mask marks no
  /// texel, or everything that counts is painted already). `owner` names the task field.
  static void ExpectSomethingToPaint(hf::ValidationReport& report, const hf::PaintSurface* surface,
                                     const char* owner);
  /// What a rubbed task (`type`: "Stains", "StainsKnife") asks of its surface `stainsPaintable`
  /// (set): under `model` (`modelWhy` says why), tagged "Broken", with a collider and a
  /// PaintCoverage beside it, all off at load, and something left to paint.
  static void ExpectRubbedSurface(hf::ValidationReport& report, const char* type, const hf::PaintSurface* surface,
                                  const hf::Node* model, const char* modelWhy);

 private:
  float defaultProgressNum = 0;
  float progressProportion = 1;
  bool nothingToPaint = false;
};
