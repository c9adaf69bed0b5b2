/*
 * Keeps a type's ghost pieces in step with the build screen. Each frame LateUpdate collects the
 * child indices that should be visible, from the manager's panel state, selected tab and ownership
 * record, then makes its own children match. The wanted list starts empty, so a missing manager, a
 * closed panel or another tab hides all ghosts.
 */
#include "game/rewards/BuildGhost.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/Validation.h"
#include "game/rewards/BuildManager.h"

void BuildGhost::LateUpdate() {
  hf::Node* self = GetNode();
  hf::Node* shown = models.Get();
  std::vector<int> wanted;
  BuildManager* manager = BuildManager::Instance();
  FurnitureType selected{};
  if (manager && shown && manager->IsPanelOpen() && manager->SelectedType(selected) && selected == furnitureType)
    if (const UnlockedRewardInfo* record = manager->RecordOf(furnitureType)) {
      auto hidden = [shown](int i) {
        hf::Node* m = shown->GetChild(i);
        // A missing model does not count as hidden, so no ghost is asked for in its place.
        return m && !m->ActiveSelf();
      };
      if (furnitureType == FurnitureType::Other) {
        for (const LevelRewardInfo& owned : record->unlockedInfos)
          if (hidden(owned.index)) wanted.push_back(owned.index);
      } else {
        bool anyShown = false;
        for (int i = 0; i < shown->ChildCount(); ++i) anyShown = anyShown || shown->GetChild(i)->ActiveSelf();
        // Owned variants 3 and 5, in that order, give ghost 3; a record without variants gives
        // ghost 0.
        if (!anyShown) wanted.push_back(record->unlockedInfos.empty() ? 0 : record->unlockedInfos[0].index);
      }
    }
  for (int i = 0; i < self->ChildCount(); ++i) {
    bool on = std::find(wanted.begin(), wanted.end(), i) != wanted.end();
    // Compared first, so SetActive runs just on a change and not each frame.
    if (self->GetChild(i)->ActiveSelf() != on) self->GetChild(i)->SetActive(on);
  }
}

void BuildGhost::Validate(hf::ValidationReport& report) const {
  if (!models) {
    report.Fault(GetNode(), "BuildGhost: models is not set");
    return;
  }
  if (GetNode()->ChildCount() != models->ChildCount())
    report.Fault(GetNode(), "BuildGhost: needs one ghost per model (" + std::to_string(models->ChildCount()) +
                                "), it has " + std::to_string(GetNode()->ChildCount()));
  for (int i = 0; i < GetNode()->ChildCount(); ++i)
    if (GetNode()->GetChild(i)->ActiveSelf())
      report.Fault(GetNode()->GetChild(i), "BuildGhost: ghosts must start hidden");
}

HF_REGISTER_COMPONENT(BuildGhost)
