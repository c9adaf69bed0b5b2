#pragma once
// A weight plate of the barbell task. It swings on the holder until the tap
// drops it; falling into the catch zone (a trigger tagged "BarbellPoint")
// lands it: it slides to its place on the bar with a short wobble and the next
// plate comes. Hitting anything solid first loses the task. Whichever contact
// comes first decides; the other is ignored.
//
// Scene: on a plate node with a Rigidbody (kinematic at load) and its solid
// collider `meshCollider`; `parent` is the task, `point` the plate's place in
// the bar's frame.

#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

class Barbell;

class DumbbellPlate : public hf::Component {
  HF_COMPONENT(DumbbellPlate, hf::Component)
  HF_FIELDS(DumbbellPlate, parent, point, meshCollider, rigid)

 public:
  hf::Ptr<Barbell> parent;
  /// The plate's final local position on the bar.
  hf::Vector3 point;
  hf::Ptr<hf::Collider> meshCollider;
  hf::Ptr<hf::Rigidbody> rigid;

  /// Landed or failed: later contacts are ignored.
  bool IsEnd() const { return isEnd; }
  /// Lets go of the plate: it falls under physics.
  void Drop();

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void OnTriggerEnter(hf::Collider* other) override;
  void OnCollisionEnter(const hf::Collision& collision) override;

 private:
  bool isEnd = false;
};
