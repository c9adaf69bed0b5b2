#pragma once
// The icon of every furniture variant, for the whole run: one list per type,
// position i being the icon of variant i. Clock has no list of its own and
// shares the first icon of the Other list.

#include <memory>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/FurnitureRecords.h"
#include "game/foundation/Singleton.h"

class IconManager : public Singleton<IconManager> {
  HF_COMPONENT(IconManager, Singleton<IconManager>)
  HF_FIELDS(IconManager, floorIcons, wallIcons, bedIcons, chairIcons, curtainIcons, carpetIcons, windowIcons,
            muralIcons, toyIcons, otherIcons)

 public:
  using IconList = std::vector<std::shared_ptr<hf::Sprite>>;
  IconList floorIcons, wallIcons, bedIcons, chairIcons, curtainIcons, carpetIcons, windowIcons, muralIcons, toyIcons,
      otherIcons;

  int ExecutionOrder() const override { return -100; }

  /// Icon of variant `index` of `type`. Clock, and any value outside the enumeration,
  /// answer the first Other icon whatever the index. Null, with one error line, when
  /// the index lies outside the list.
  std::shared_ptr<hf::Sprite> GetIcon(FurnitureType type, int index) const;
  /// The list serving `type` (the Other list for Clock and unknown values).
  const IconList& IconsOf(FurnitureType type) const;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
};
