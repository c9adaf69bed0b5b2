/*
 * Cancels a bean's linear velocity whenever a collision begins, whatever it touched, other beans
 * included.
 */
#include "game/minigames/coffee/BeanController.h"

#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void BeanController::OnCollisionEnter(const hf::Collision&) {
  // Spin is left alone, so a bean may still turn after the contact.
  if (auto* body = GetComponent<hf::Rigidbody>()) body->SetVelocity(hf::Vector3::Zero());
}

void BeanController::Validate(hf::ValidationReport& report) const {
  if (!GetComponent<hf::Rigidbody>()) report.Fault(GetNode(), "BeanController needs a Rigidbody on its node");
  if (!GetComponent<hf::Collider>()) report.Fault(GetNode(), "BeanController needs a collider on its node");
}

HF_REGISTER_COMPONENT(BeanController)
