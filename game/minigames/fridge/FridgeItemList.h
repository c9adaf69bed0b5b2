#pragma once
// The item list (on the list node "List"): counts the items not yet placed in
// the fridge and announces the win when the count reaches 0. Its children are
// the item boxes.

#include "engine/data/ComponentRegistry.h"

class FridgeItemList : public hf::Component {
  HF_COMPONENT(FridgeItemList, hf::Component)

 public:
  /// Items not yet placed.
  int LevelItemCount() const { return levelItemCount; }
  bool IsEnd() const { return isEnd; }

  /// Starts counting (subscribes to OnHandleFridgeItemCount); called when play begins.
  void Init();
  /// Adds `count` to the unplaced total; at 0 raises OnFridgeVictory and stops counting.
  void HandleFridgeItemCount(int count);

  /// Named "List", with item boxes as its only children.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopCounting();

  int levelItemCount = 0;
  bool isEnd = false;
  bool isCounting = false;
};
