/*
 * Looks up the sprite for a furniture type and variant: GetIcon picks the type's list through
 * IconsOf, adjusts the index and checks its range. The instance is kept across scene loads, so its
 * lists stay available to later scenes.
 */
#include "game/rewards/IconManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Validation.h"

namespace {
std::string NameOfType(FurnitureType t) {
  const char* n = hf::EnumName(t);
  // Falls back to the number, so an unknown type can still be named in an error message.
  return n ? n : std::to_string(static_cast<int>(t));
}
}  // namespace

void IconManager::Awake() {
  Singleton::Awake();
  if (Instance() != this) return;
  hf::Engine::Current().DontDestroyOnLoad(GetNode());
}

const IconManager::IconList& IconManager::IconsOf(FurnitureType type) const {
  switch (type) {
    case FurnitureType::Bed:
      return bedIcons;
    case FurnitureType::Floor:
      return floorIcons;
    case FurnitureType::Wall:
      return wallIcons;
    case FurnitureType::Carpet:
      return carpetIcons;
    case FurnitureType::Chair:
      return chairIcons;
    case FurnitureType::Curtain:
      return curtainIcons;
    case FurnitureType::Window:
      return windowIcons;
    case FurnitureType::Mural:
      return muralIcons;
    case FurnitureType::Toy:
      return toyIcons;
    // Clock and unknown values land here along with Other.
    default:
      return otherIcons;
  }
}

std::shared_ptr<hf::Sprite> IconManager::GetIcon(FurnitureType type, int index) const {
  const IconList& list = IconsOf(type);
  bool known = hf::EnumName(type) != nullptr;
  // These types have no list of their own and share the first entry of otherIcons: Clock with
  // index 5 gives entry 0, while Other with index 5 gives entry 5.
  if (type == FurnitureType::Clock || !known) index = 0;
  // Valid indices run from 0 to size - 1, so index 4 in a list of 4 is logged and gives null, as
  // does any index into an empty list. Callers have to accept a null sprite.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    hf::Log::ErrorOnce(GetNode()->Path() + ": IconManager: no icon " + std::to_string(index) + " for " +
                       NameOfType(type) + " (the list holds " + std::to_string(list.size()) + ")");
    return nullptr;
  }
  return list[index];
}

void IconManager::Validate(hf::ValidationReport& report) const {
  const std::pair<const char*, const IconList*> lists[] = {
      {"floorIcons", &floorIcons},   {"wallIcons", &wallIcons},       {"bedIcons", &bedIcons},
      {"chairIcons", &chairIcons},   {"curtainIcons", &curtainIcons}, {"carpetIcons", &carpetIcons},
      {"windowIcons", &windowIcons}, {"muralIcons", &muralIcons},     {"toyIcons", &toyIcons},
      {"otherIcons", &otherIcons}};
  for (auto& [name, list] : lists) {
    // An empty list is a fault because every lookup in it fails; for otherIcons that includes the
    // Clock icon.
    if (list->empty()) report.Fault(GetNode(), std::string("IconManager: ") + name + " is empty");
    for (size_t i = 0; i < list->size(); ++i)
      if (!(*list)[i])
        report.Fault(GetNode(), std::string("IconManager: ") + name + " entry " + std::to_string(i) + " has no icon");
  }
}

HF_REGISTER_COMPONENT(IconManager)
