// What a stocked slot shows: every food of a full slot lies inside its drawer,
// under the drawer's rim and within the slot's own floor, and no food stands on
// another (their footprints do not overlap), for each fridge layout, filled with
// the tallest foods first and with short foods of every kind in turn. A food
// taken back stands in its crate at its own place again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/minigames/fridge/FridgeItem.h"
#include "minigames/FridgePlaySupport.h"

using namespace hftest;

namespace {

struct Bounds {
  hf::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(const hf::Vector3& p) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  bool Empty() const { return lo.x > hi.x; }
};

/// The drawn bounds of everything below `node` (itself included), in the frame of `frame`.
Bounds DrawnIn(const hf::Node* node, const hf::Node* frame) {
  Bounds b;
  std::vector<const hf::Node*> todo{node};
  while (!todo.empty()) {
    const hf::Node* n = todo.back();
    todo.pop_back();
    for (int i = 0; i < n->ChildCount(); ++i) todo.push_back(n->GetChild(i));
    auto* r = n->GetComponent<hf::MeshRenderer>();
    if (!r || !r->IsVisible() || !r->GetMesh()) continue;
    hf::Vector3 lo, hi;
    r->GetMesh()->Bounds(lo, hi);
    hf::Matrix4 w = r->LocalToWorld();
    for (int c = 0; c < 8; ++c)
      b.Add(frame->InverseTransformPoint(
          w.MultiplyPoint({(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z})));
  }
  return b;
}

enum class Order {
  TallestFirst,  // each crate in turn, the tallest foods first, as many as fit
  KindByKind,    // one short food of each kind in turn: a slot of mixed kinds
};

struct StockCase : Case {
  const char* layout;
  Order order;
};

class FridgeStocksTest : public Rows<FridgePlayTest, StockCase> {
 protected:
  std::vector<FridgeItemParent*> Crates() const {
    std::vector<FridgeItemParent*> all;
    for (int i = 0; i < fridge->List()->GetNode()->ChildCount(); ++i) all.push_back(Crate(i));
    return all;
  }
  static bool Has(FridgeItemParent* crate, int room) {
    return crate->GetNode()->ChildCount() > 0 && crate->Height() <= room;
  }
  void Put(FridgeLocation* slot, FridgeItemParent* crate) {
    slot->SetToPutIn();
    slot->ItemPutIn(crate->GetNode()->GetChild(0), crate->Height());
  }
  /// Fills the slot until no food left fits.
  void Fill(FridgeLocation* slot, Order order) {
    std::vector<FridgeItemParent*> crates = Crates();
    if (order == Order::TallestFirst) {
      std::stable_sort(crates.begin(), crates.end(),
                       [](FridgeItemParent* a, FridgeItemParent* b) { return a->Height() > b->Height(); });
      for (FridgeItemParent* c : crates)
        while (Has(c, slot->CurRemainingHeight())) Put(slot, c);
      return;
    }
    std::erase_if(crates, [](FridgeItemParent* c) { return c->Height() != 1; });
    for (bool placed = true; placed;) {
      placed = false;
      for (FridgeItemParent* c : crates)
        if (Has(c, slot->CurRemainingHeight())) {
          Put(slot, c);
          placed = true;
        }
    }
  }
};

TEST_P(FridgeStocksTest, AFullSlotLiesInsideItsClosedDrawerAndNoFoodStandsOnAnother) {
  LoadFridge(GetParam().layout);
  Start();  // the list comes out: its items wake knowing their crates and heights
  const float tolerance = 1e-3f;
  int slotsChecked = 0;
  for (int b = 0; b < fridge->fridgeBox->ChildCount(); ++b) {
    hf::Node* box = Box(b)->GetNode();
    ASSERT_FALSE(Box(b)->IsOpen());
    auto* drawer = box->GetComponent<hf::MeshRenderer>();
    ASSERT_TRUE(drawer && drawer->GetMesh());
    hf::Vector3 drawerLo, drawerHi;
    drawer->GetMesh()->Bounds(drawerLo, drawerHi);
    for (int s = 0; s < box->ChildCount(); ++s) {
      FridgeLocation* slot = Slot(b, s);
      hf::Node* slotNode = slot->GetNode();
      const std::string where = box->Name() + "/" + slotNode->Name();
      Fill(slot, GetParam().order);
      ASSERT_EQ(slot->CurRemainingHeight(), 0) << where << " is not full";
      ASSERT_GE(slotNode->ChildCount(), 1) << where;
      Seconds(0.5);  // every food has grown in

      auto* floor = dynamic_cast<hf::BoxCollider*>(slot->Coll());
      ASSERT_TRUE(floor) << where;
      std::vector<Bounds> foods;
      for (int i = 0; i < slotNode->ChildCount(); ++i) {
        const hf::Node* item = slotNode->GetChild(i);
        const std::string what = where + " " + item->Name();
        Bounds inBox = DrawnIn(item, box);
        Bounds inSlot = DrawnIn(item, slotNode);
        ASSERT_FALSE(inBox.Empty()) << what << " draws nothing";
        EXPECT_LE(inBox.hi.y, drawerHi.y + tolerance) << what << " sticks up out of the closed drawer";
        EXPECT_GE(inSlot.lo.x, floor->center.x - floor->size.x / 2 - tolerance) << what << " leaves its slot";
        EXPECT_LE(inSlot.hi.x, floor->center.x + floor->size.x / 2 + tolerance) << what << " leaves its slot";
        EXPECT_GE(inSlot.lo.z, floor->center.z - floor->size.z / 2 - tolerance) << what << " leaves its slot";
        EXPECT_LE(inSlot.hi.z, floor->center.z + floor->size.z / 2 + tolerance) << what << " leaves its slot";
        foods.push_back(inSlot);
      }
      for (size_t i = 0; i < foods.size(); ++i)
        for (size_t j = i + 1; j < foods.size(); ++j) {
          bool apart = foods[i].hi.x <= foods[j].lo.x + tolerance || foods[j].hi.x <= foods[i].lo.x + tolerance ||
                       foods[i].hi.z <= foods[j].lo.z + tolerance || foods[j].hi.z <= foods[i].lo.z + tolerance;
          EXPECT_TRUE(apart) << where << ": " << slotNode->GetChild(int(j))->Name() << " stands on or in "
                             << slotNode->GetChild(int(i))->Name();
        }
      for (int i = slotNode->ChildCount(); i > 0; --i) slot->ItemTakeOut();
      ASSERT_EQ(slotNode->ChildCount(), 0) << where << " kept a food";
      ++slotsChecked;
    }
  }
  EXPECT_GT(slotsChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FridgeStocksTest,
                         ::testing::Values(StockCase{"OneDoorTallestFirst", "FridgeOneDoor", Order::TallestFirst},
                                           StockCase{"OneDoorKindByKind", "FridgeOneDoor", Order::KindByKind},
                                           StockCase{"TwoDoorTallestFirst", "FridgeTwoDoor", Order::TallestFirst},
                                           StockCase{"TwoDoorKindByKind", "FridgeTwoDoor", Order::KindByKind},
                                           StockCase{"WideTallestFirst", "FridgeWide", Order::TallestFirst},
                                           StockCase{"WideKindByKind", "FridgeWide", Order::KindByKind}),
                         CaseName());

class FridgeFoodBackTest : public FridgePlayTest {};

TEST_F(FridgeFoodBackTest, AFoodTakenBackStandsAtItsOwnPlaceInItsCrate) {
  LoadFridge("FridgeTwoDoor");
  Start();  // the list comes out: its items wake knowing their crates
  FridgeLocation* slot = Slot(1, 0);
  FridgeItemParent* crate = Crate(1);
  hf::Node* crateNode = crate->GetNode();
  const int count = crateNode->ChildCount();
  ASSERT_GE(count, 3);
  for (int i = 0; i < 3; ++i) {
    slot->SetToPutIn();
    slot->ItemPutIn(crateNode->GetChild(0), crate->Height());
  }
  Seconds(0.5);
  for (int i = slot->GetNode()->ChildCount(); i > 0; --i) slot->ItemTakeOut();
  ASSERT_EQ(crateNode->ChildCount(), count);
  // Back in the order taken out: the top of the stack first. Each keeps its own place.
  for (int i = 0; i < count; ++i) {
    hf::Node* item = crateNode->GetChild(i);
    auto* food = item->GetComponent<FridgeItem>();
    ASSERT_TRUE(food && food->Look()) << item->Name();
    Bounds drawn = DrawnIn(item, crateNode);
    const hf::Vector3 at = item->LocalPosition();
    EXPECT_NEAR((drawn.lo.x + drawn.hi.x) / 2, at.x, 1e-3f) << item->Name() << " is drawn away from its place";
    EXPECT_NEAR((drawn.lo.z + drawn.hi.z) / 2, at.z, 1e-3f) << item->Name() << " is drawn away from its place";
    EXPECT_NEAR(drawn.lo.y, at.y, 1e-3f) << item->Name() << " does not stand on its crate's floor";
  }
}

}  // namespace
