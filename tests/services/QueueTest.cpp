/*
 * Exercises the queue that carries work to the main thread. Items are appended from test threads
 * or the main thread and run inside engine.Step(), where the recorded actions note their value,
 * thread and frame. An item without a delay runs in the next batch, a delayed one once game time
 * has advanced far enough. The queue belongs to the registered manager: a second manager takes
 * nothing, and without one the items are dropped.
 */
#include <any>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "services/AdsSupport.h"

using hftest::AdsTest;
using hftest::QuickAds;

namespace {

class QueueTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Build(QuickAds(hf::AdMode::Off));
  }
  /// An action that writes its int parameter, the thread and the frame it ran on.
  std::function<void(std::any)> Record() {
    // The parameter must be an int: any_cast throws on anything else. The record itself has no
    // lock, which is fine as long as the queue runs actions on the main thread only.
    return [this](std::any param) {
      ran.push_back({std::any_cast<int>(param), std::this_thread::get_id(), hf::Time::FrameCount()});
    };
  }
  struct Ran {
    int value;
    std::thread::id thread;
    int64_t frame;
  };
  std::vector<Ran> ran;  // main thread only
};

TEST_F(QueueTest, ItemsFromManyThreadsAllRunOnTheMainThreadEachThreadsInOrder) {
  constexpr int kThreads = 6, kItems = 150;
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t, &finished] {
      // The value holds both thread and index: item 42 of thread 3 is 3042. That stays unambiguous
      // while kItems is below 1000.
      for (int i = 0; i < kItems; ++i) AdsManager::QueueOnMainThread(Record(), t * 1000 + i);
      finished.fetch_add(1);
    });
  // The main thread keeps stepping (and taking batches) while they append. These threads are
  // the test's own, not the network's, so this waits for them in real time.
  auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Needs both conditions: all threads done appending and all 900 items run. The time limit turns
  // a lost item into a failed check instead of an endless loop.
  while (!(finished.load() == kThreads && ran.size() == kThreads * kItems) &&
         std::chrono::steady_clock::now() < patience) {
    engine.Step();
    std::this_thread::yield();
  }
  // Joined before the ASSERT, which returns from the test on failure; destroying a thread that is
  // still joinable would end the whole program.
  for (auto& t : threads) t.join();
  ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kItems));

  std::vector<int> next(kThreads, 0);
  for (const Ran& r : ran) {
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    int t = r.value / 1000, i = r.value % 1000;
    // next[t] is the index expected from thread t. Items of different threads may mix freely, but
    // a gap or swap within one thread shows here.
    EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
    next[t] = i + 1;
  }
}

TEST_F(QueueTest, AnItemQueuedWhileTheBatchRunsWaitsForTheNextFrame) {
  std::vector<std::string> order;
  int64_t outerFrame = -1, innerFrame = -1;
  AdsManager::QueueOnMainThread(
      [&](std::any) {
        outerFrame = hf::Time::FrameCount();
        AdsManager::QueueOnMainThread(
            [&](std::any p) {
              innerFrame = hf::Time::FrameCount();
              order.push_back(std::any_cast<std::string>(p));
            },
            std::string("inner"));
        // Added after the inner item is queued, so an item run at once inside QueueOnMainThread
        // would put "inner" first.
        order.push_back("outer");
      },
      {});
  engine.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
  engine.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(innerFrame, outerFrame + 1);
}

struct DelayCase {
  const char* name;
  bool fromOtherThread;
  float delay;
};

TEST_F(QueueTest, ADelayedItemRunsInTheFirstFrameThatGameTimeHasAdvancedByItsDelay) {
  const DelayCase cases[] = {
      {"main thread, 2 s", false, 2.0f},
      {"other thread, 2 s", true, 2.0f},
      {"main thread, half a frame", false, 0.008f},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    engine.Step();  // the frame's clock copy is up to date for other threads
    const double queuedAt = hf::Time::TimeSinceStart();
    if (c.fromOtherThread) {
      // Joined at once, so the item is queued before game time moves on and queuedAt holds for
      // both kinds of case.
      std::thread([this, &c] { AdsManager::QueueOnMainThread(Record(), 7, c.delay); }).join();
    } else {
      AdsManager::QueueOnMainThread(Record(), 7, c.delay);
    }
    double before = queuedAt;
    // Gives up one second after the due time, so an item that is never run fails the size check
    // below.
    while (ran.empty() && hf::Time::TimeSinceStart() < queuedAt + c.delay + 1) {
      // Keeps the time of the frame before the one that ran the item. With a delay of 0.008 s and
      // frames of 1/60 s, before is queuedAt and the item runs about 0.0167 s after it: the first
      // frame past the due time.
      before = hf::Time::TimeSinceStart();
      engine.Step();
    }
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_GE(hf::Time::TimeSinceStart() + 1e-6, queuedAt + c.delay) << "not before its time";
    EXPECT_LT(before + 1e-6, queuedAt + c.delay) << "not a frame late";
  }
}

TEST_F(QueueTest, DelayedItemsCountGameTimeSoAPauseHoldsThem) {
  AdsManager::QueueOnMainThread(Record(), 1, 0.5f);
  hf::Time::SetTimeScale(0);
  engine.RunSeconds(2);
  EXPECT_TRUE(ran.empty());
  hf::Time::SetTimeScale(1);
  // The two paused seconds count for nothing, so these 0.6 s alone carry the item past its 0.5 s.
  engine.RunSeconds(0.6);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(QueueTest, DueItemsRunInTheOrderTheyWereQueuedAndTheRestWait) {
  AdsManager::QueueOnMainThread(Record(), 1, 0.3f);
  AdsManager::QueueOnMainThread(Record(), 2, 1.0f);
  AdsManager::QueueOnMainThread(Record(), 3, 0.2f);
  // At 0.4 s the items due at 0.2 s and 0.3 s have run, the earlier one first though it was queued
  // last. The item due at 1.0 s follows in the second run, which ends at 1.1 s.
  engine.RunSeconds(0.4);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].value, 3);
  EXPECT_EQ(ran[1].value, 1);
  engine.RunSeconds(0.7);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[2].value, 2);
}

TEST_F(QueueTest, ItemsGoToTheRegisteredManagerOnly) {
  // A second manager in a later scene removes itself; the first keeps taking items.
  hf::Node* extra = engine.CreateNode("MoreAds");
  extra->AddComponent<AdsManager>();
  // Gives the extra manager its frame to remove itself before the item is queued.
  engine.Step();
  AdsManager::QueueOnMainThread(Record(), 5);
  engine.Step();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(AdsManager::Instance(), ads);
}

TEST_F(QueueTest, WithNoManagerItemsAreDroppedQuietly) {
  hf::Destroy(services);
  // Destruction takes effect in this step; only then is there no registered manager.
  engine.Step();
  ASSERT_EQ(AdsManager::Instance(), nullptr);
  std::thread([this] { AdsManager::QueueOnMainThread(Record(), 9); }).join();
  AdsManager::QueueOnMainThread(Record(), 9, 0.1f);
  // Twenty frames are about a third of a second, well past the 0.1 s delay, so the delayed item
  // had its chance too.
  engine.RunFrames(20);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
