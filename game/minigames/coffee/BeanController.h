#pragma once
// A coffee bean: it stops dead on every contact, so poured beans pile up
// instead of bouncing out of the hopper. Gravity still acts on it afterwards.
//
// Scene: on a bean template with a Rigidbody and a collider.

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"

class BeanController : public hf::Component {
  HF_COMPONENT(BeanController, hf::Component)

 public:
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void OnCollisionEnter(const hf::Collision& collision) override;
};
