/*
 * Covers the small building blocks of the game: the one-instance rule of Singleton, the time,
 * curve and shuffle helpers of Utils, and node reuse in ObjectPool. Each singleton or pool test
 * drives its own engine by hand, because destroyed nodes go away only when a frame is stepped. The
 * pool is reached through one shared instance, so its test clears it before and after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/Utils.h"

namespace {

class Manager : public Singleton<Manager> {
  HF_COMPONENT(Manager, Singleton<Manager>)
 public:
  int ownSteps = 0;

 protected:
  // The base call either takes the instance slot or rejects this component. It returns normally in
  // both cases, so the code after it also runs on a duplicate.
  void Awake() override {
    Singleton::Awake();
    ++ownSteps;  // runs on a rejected duplicate too
  }
};

TEST(Singleton, SecondInstanceGoesAtEndOfFrameAndFirstStays) {
  hf::Engine e;
  auto* first = e.CreateNode("A")->AddComponent<Manager>();
  hf::Node* dupNode = e.CreateNode("B");
  auto* second = dupNode->AddComponent<Manager>();
  // This pointer turns false once the node is destroyed, which lets the test look at the duplicate
  // after the frame without touching a dead node.
  hf::Ptr<hf::Node> dup(dupNode);
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(second->ownSteps, 1);
  e.Step();
  EXPECT_FALSE(dup);
  EXPECT_EQ(Manager::Instance(), first);
  e.Destroy(first->GetNode());
  e.Step();
  // Destroying the holder empties the slot, so a third instance can take it over below.
  EXPECT_FALSE(Manager::IsInitialized());
  auto* third = e.CreateNode("C")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), third);
}

struct FormatCase {
  float seconds;
  const char* text;
};

TEST(Utils, FormatMinutesTime) {
  // Part seconds are cut off, not rounded: 5.7 gives 00:05, and 59.99 gives 00:59 rather than
  // 01:00.
  for (auto c : {FormatCase{6, "00:06"}, FormatCase{5.7f, "00:05"}, FormatCase{75, "01:15"}, FormatCase{0, "00:00"},
                 FormatCase{59.99f, "00:59"}, FormatCase{600, "10:00"}})
    EXPECT_EQ(Utils::FormatMinutesTime(c.seconds), c.text) << c.seconds;
}

TEST(Utils, BezierEndsAndMiddle) {
  hf::Vector3 s{0, 0, 0}, c{1, 2, 0}, e{2, 0, 4};
  EXPECT_EQ(Utils::GetBezierPoint(0, s, c, e), s);
  EXPECT_EQ(Utils::GetBezierPoint(1, s, c, e), e);
  hf::Vector3 mid = Utils::GetBezierPoint(0.5f, s, c, e);
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25. For x that is 0 + 0.5 * 1 + 0.25 * 2 = 1, and y
  // and z come to 1 as well.
  EXPECT_FLOAT_EQ(mid.x, 0.25f * s.x + 0.5f * c.x + 0.25f * e.x);
  EXPECT_FLOAT_EQ(mid.y, 1.0f);
  EXPECT_FLOAT_EQ(mid.z, 1.0f);
}

TEST(Utils, RandomListIsAPermutationAndFollowsTheSeed) {
  hf::Engine a(nullptr, 42);
  std::vector<int> l1(40);
  std::iota(l1.begin(), l1.end(), 1);
  Utils::RandomList(l1);
  std::vector<int> sorted = l1;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(sorted[i], i + 1);
  // A second engine with the same seed starts the random sequence again, so shuffling an equal
  // list must give the same order.
  hf::Engine b(nullptr, 42);
  std::vector<int> l2(40);
  std::iota(l2.begin(), l2.end(), 1);
  Utils::RandomList(l2);
  EXPECT_EQ(l1, l2);
  std::vector<int> empty;
  Utils::RandomList(empty);
}

TEST(ObjectPool, ReusesTheLatestFreeNodeAndKeepsPlacement) {
  hf::Engine e;
  auto& pool = ObjectPool::Instance();
  pool.ClearPools();
  hf::Node* tmpl = e.CreateNode("Effect");
  tmpl->SetLocalScale({2, 2, 2});
  hf::Node* p1 = e.CreateNode("P1");
  hf::Node* p2 = e.CreateNode("P2");
  p2->SetLocalPosition({5, 0, 0});

  hf::Node* a = pool.Spawn("SwitchEffect", tmpl, p1);
  hf::Node* b = pool.Spawn("SwitchEffect", tmpl, p1);
  EXPECT_NE(a, b) << "the first is still in use";
  EXPECT_EQ(a->LocalScale(), (hf::Vector3{2, 2, 2}));
  // An inactive node counts as free; there is no separate call to give it back.
  a->SetActive(false);
  b->SetActive(false);
  hf::Node* c = pool.Spawn("SwitchEffect", tmpl, p2);
  EXPECT_EQ(c, b) << "the free node created latest is reused";
  EXPECT_EQ(c->Parent(), p2);
  EXPECT_TRUE(c->ActiveSelf());
  c->SetLocalPosition({0, 0, 0});
  c->SetLocalScale({1, 1, 1});
  // With a local position of zero the node sits on its parent, so x = 5 proves that it really
  // moved from P1 to P2.
  EXPECT_EQ(c->Position(), (hf::Vector3{5, 0, 0}));
  EXPECT_EQ(pool.PoolSize("SwitchEffect"), 2u);

  pool.ClearPools();
  EXPECT_TRUE(pool.Names().empty());
  e.Step();
  hf::Node* d = pool.Spawn("SwitchEffect", tmpl, p1);
  EXPECT_EQ(pool.PoolSize("SwitchEffect"), 1u);
  EXPECT_NE(d, nullptr);
  pool.ClearPools();
  pool.ClearPools();  // nothing left: harmless
}

}  // namespace

HF_REGISTER_COMPONENT(Manager)
