#pragma once
// What kind of room a level scene shows ("kitchen", "bedroom", ...), for the
// people who design levels: `homefix levels` lists it. The game never reads it.

#include <string>

#include "engine/data/ComponentRegistry.h"

class RoomTheme : public hf::Component {
  HF_COMPONENT(RoomTheme, hf::Component)
  HF_FIELDS(RoomTheme, theme)

 public:
  std::string theme;
};
