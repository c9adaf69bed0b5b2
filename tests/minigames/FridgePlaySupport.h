#pragma once
// One fridge layout placed in the small level with its appliance, started and
// ready for input; its boxes, slots and item boxes by position in the scene.

#include <string>

#include "game/minigames/fridge/Fridge.h"
#include "game/minigames/fridge/FridgeBox.h"
#include "game/minigames/fridge/FridgeItemList.h"
#include "game/minigames/fridge/FridgeItemParent.h"
#include "game/minigames/fridge/FridgeLocation.h"
#include "minigames/MiniGameSupport.h"

namespace hftest {

class FridgePlayTest : public MiniGameTest {
 public:
  using MiniGameTest::Autoplay;
  using MiniGameTest::Seconds;

  /// Places the layout (FridgeOneDoor, FridgeTwoDoor, FridgeWide) in front of the room camera.
  void LoadFridge(const std::string& layout, hf::Json taskNode = nullptr) {
    Load({{layout, layout + "Model", {3.4f, 0, 0}, {0, 90, 0}, std::move(taskNode)}});
    fridge = Task<Fridge>(layout);
    ASSERT_TRUE(fridge);
  }
  /// Taps the fridge and waits for the doors and the list.
  void Start() {
    Tap(fridge->GetNode());
    Seconds(1.5);
    ASSERT_TRUE(fridge->IsPlay());
  }
  FridgeBox* Box(int i) const { return fridge->fridgeBox->GetChild(i)->GetComponent<FridgeBox>(); }
  FridgeLocation* Slot(int box, int slot) const {
    return fridge->fridgeBox->GetChild(box)->GetChild(slot)->GetComponent<FridgeLocation>();
  }
  FridgeItemParent* Crate(int i) const { return fridge->List()->GetNode()->GetChild(i)->GetComponent<FridgeItemParent>(); }
  /// Pulls box `i` out and waits until its slots take items.
  void Open(int i) {
    Tap(Box(i)->GetNode());
    Seconds(0.5);
    ASSERT_TRUE(Box(i)->IsOpen());
  }

  Fridge* fridge = nullptr;
};

}  // namespace hftest
