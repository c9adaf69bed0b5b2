#pragma once
// A marker on the bar's solid parts: the collider a plate must not hit before
// it reaches the catch zone. It has no behaviour of its own.

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"

class DumbbellPlateCheck : public hf::Component {
  HF_COMPONENT(DumbbellPlateCheck, hf::Component)
  HF_FIELDS(DumbbellPlateCheck, meshCollider)

 public:
  hf::Ptr<hf::Collider> meshCollider;
};
