/*
 * Folds the canvas groups along a node's ancestry into one alpha and two flags.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace hf {

HF_REGISTER_COMPONENT(CanvasGroup)

void GroupState::EnterNode(const Node& node) {
  for (CanvasGroup* g : node.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // The reset also discards groups visited earlier on this same node.
    if (g->ignoreParentGroups) *this = GroupState{};
    alpha *= Mathf::Clamp01(g->alpha);
    interactable = interactable && g->interactable;
    blocksRaycasts = blocksRaycasts && g->blocksRaycasts;
  }
}

GroupState GroupState::Of(const Node* node) {
  std::vector<const Node*> chain;
  for (const Node* n = node; n; n = n->Parent()) chain.push_back(n);
  GroupState s;
  // Runs from the root down, so a reset drops only what lies above.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s.EnterNode(**it);
  return s;
}

}  // namespace hf
