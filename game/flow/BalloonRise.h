#pragma once
// One balloon of the finished room: when its node comes on (the level manager
// shows "DoneModel/Models" after the last task) it rises from below into its
// place, then bobs and sways there for as long as it is shown. The photograph
// is taken a few seconds later, so by then every balloon has arrived.

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"

class BalloonRise : public hf::Component {
  HF_COMPONENT(BalloonRise, hf::Component)
  HF_FIELDS(BalloonRise, riseHeight, riseSeconds, delay, bobHeight, bobSeconds, swayDegrees)

 public:
  /// How far below its place the balloon starts, units.
  float riseHeight = 2.5f;
  /// Seconds of the rise, after `delay` seconds.
  float riseSeconds = 2.2f;
  float delay = 0;
  /// Up and down about its place once it has arrived, units; one way takes `bobSeconds`.
  float bobHeight = 0.08f;
  float bobSeconds = 1.3f;
  /// Tilt either way while bobbing, degrees.
  float swayDegrees = 5;

  /// The place it rises to (its local position when first shown).
  hf::Vector3 RestPosition() const { return rest; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bob();

  bool hasRest = false;
  hf::Vector3 rest;
  hf::Vector3 restEuler;
};
