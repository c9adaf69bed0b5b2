#pragma once
// Inside the advertising network: the state shared by the network, its objects and
// its worker thread. Not for use outside engine/ads.
//
// One mutex guards everything here. Work for the worker is a list of tasks ordered
// by due time; the worker decides under the lock which events a task sends, then
// runs each handler with the lock released. User callables are never destroyed
// under the lock either, since their captures may call back in.
//
// Time is seconds on the network's clock: its own steady clock, or one driven from
// outside (Advance). A driven worker runs only inside Advance, and Advance returns
// once every task due by then has been handled, so what is delivered when depends on
// the driver's time alone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ads/AdObject.h"
#include "engine/ads/AdTypes.h"

namespace hf::adsdetail {

using SteadyClock = std::chrono::steady_clock;

enum class SlotState { Idle = 0, Loading = 1, Loaded = 2, Showing = 3, Destroyed = 4 };

/// One advertisement object's state.
struct Slot {
  Slot(AdKind k, std::string unit) : kind(k), unitId(std::move(unit)) {}
  const AdKind kind;
  const std::string unitId;
  // Guarded by Core::mutex.
  SlotState state = SlotState::Idle;
  RewardedAdEvents events;
  int delivering = 0;  // handlers of this slot running now
};

enum class TaskKind { InitDone = 0, LoadDone = 1, Opening = 2, ShowEnd = 3, Closed = 4 };

struct Task {
  TaskKind kind = TaskKind::InitDone;
  std::shared_ptr<Slot> slot;
  uint64_t token = 0;  // the showing a ShowEnd belongs to
  bool success = false;
  AdError error;
  std::function<void()> initDone;
};

enum class EventKind { InitDone = 0, Loaded = 1, FailedToLoad = 2, Opening = 3, Earned = 4, Closed = 5 };

/// One handler call, chosen under the lock and made without it.
struct Delivery {
  EventKind event = EventKind::InitDone;
  std::shared_ptr<Slot> slot;
  AdError error;
  AdReward reward;
  std::function<void()> initDone;
};

struct ActiveShowing {
  std::shared_ptr<Slot> slot;
  uint64_t id = 0;
  double start = 0;
  double duration = 0;
  bool atEnd = false;  // ran to its end, waiting for the close button
};

/// What a unit has been answered so far, so flaky answers depend only on the seed
/// and the unit's own load count, not on how loads of other units interleave.
struct UnitRecord {
  uint64_t loads = 0;
  int failuresInARow = 0;
};

struct Core {
  mutable std::mutex mutex;
  std::condition_variable wake;  // the worker: a new task, or stop
  std::condition_variable idle;  // Destroy: a handler finished
  std::condition_variable settled;  // Advance: nothing more is due, no task is being handled
  std::map<std::pair<double, uint64_t>, Task> tasks;
  const SteadyClock::time_point epoch = SteadyClock::now();
  bool driven = false;
  double drivenNow = 0;  // the driver's time (driven only)
  bool gateOpen = false;  // inside Advance (driven only)
  bool busy = false;      // the worker is handling a task
  uint64_t nextSequence = 0;
  uint64_t nextShowingId = 0;
  bool stopping = false;
  bool inlineWorker = false;  // no thread: Advance handles the tasks
  std::thread::id workerId;
  AdNetworkSettings settings;
  std::unordered_map<std::string, UnitRecord> units;
  std::optional<ActiveShowing> showing;

  // Each of these takes the lock itself.
  void Run();
  void Initialize(std::function<void()> onComplete);
  void Load(const std::shared_ptr<Slot>& slot);
  bool IsLoaded(const Slot& slot) const;
  bool Show(const std::shared_ptr<Slot>& slot);
  bool CloseShowing();
  void Destroy(const std::shared_ptr<Slot>& slot);
  void SetHandlers(Slot& slot, RewardedAdEvents events);

  /// Driven clock: moves it to `now` and returns once every task due by then is handled.
  void Advance(double now);

  // These expect the lock held.
  /// Takes the first task and handles it (the lock is released around each handler).
  void HandleFirst(std::unique_lock<std::mutex>& lock);
  double Now() const;
  /// The first task is due and may be handled now.
  bool FirstIsDue() const;
  void Push(double due, Task task);
  void Step(Task& task, std::vector<Delivery>& out);
  void Deliver(std::unique_lock<std::mutex>& lock, Delivery& d);
  std::vector<Task> TakeTasksOf(const Slot& slot);
};

}  // namespace hf::adsdetail
