/*
 * Simulates an advertisement network: load, show and close requests become tasks in one queue
 * ordered by due time, and handling a task yields the events a real network would send. Tasks run
 * either on a worker thread looping in Core::Run or inside Core::Advance on the caller's thread.
 * In both cases HandleFirst takes the first due task, Step changes the shared state under the
 * mutex, and Deliver calls the handlers with the mutex released. A slot normally goes Idle,
 * Loading, Loaded, Showing and back to Idle, and Destroyed is final. With a driven clock nothing
 * comes due until Advance is called, so events arrive at a known point of the frame.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

#include "engine/ads/AdNetworkCore.h"
#include "engine/core/Log.h"

namespace hf {

namespace {

using adsdetail::ActiveShowing;
using adsdetail::Core;
using adsdetail::Delivery;
using adsdetail::EventKind;
using adsdetail::Slot;
using adsdetail::SlotState;
using adsdetail::SteadyClock;
using adsdetail::Task;
using adsdetail::TaskKind;

// Longer waits would overflow the steady clock's range; nothing sensible waits a day.
constexpr double kLongestSeconds = 86400;

SteadyClock::duration Seconds(double s) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 1234567 as
// "1.23457e+06"; the result always fits the buffer.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Stable across platforms and runs, unlike std::hash.
uint64_t HashText(std::string_view s) {
  // Each byte is folded in by xor, then spread by a multiplication that wraps modulo 2^64. Reading
  // bytes as unsigned keeps values above 127 from being sign-extended, which would differ between
  // platforms.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The SplitMix64 step: inputs that differ by one bit or by one come out unrelated, so consecutive
// load numbers give independent-looking draws.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

/// In [0, 1).
double UnitInterval(uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

// Repairs the value in place. NaN has to be tested first, because both comparisons below are false
// for it and it would pass as valid. Infinity ends up at the one-day limit.
void CheckSeconds(double& v, const char* field, double fallback) {
  if (std::isnan(v)) {
    Log::Error(std::string("ads settings: ") + field + " is not a number; using " + Number(fallback));
    v = fallback;
  } else if (v < 0) {
    Log::Error(std::string("ads settings: ") + field + " is " + Number(v) + " s, below 0; using " +
               Number(fallback));
    v = fallback;
  } else if (v > kLongestSeconds) {
    Log::Error(std::string("ads settings: ") + field + " is " + Number(v) + " s, longer than a day; using " +
               Number(kLongestSeconds));
    v = kLongestSeconds;
  }
}

// Works on its own copy and mends each bad field with a logged error instead of refusing the
// settings, so the code below can rely on the ranges without checking again.
AdNetworkSettings Checked(AdNetworkSettings s) {
  switch (s.mode) {
    case AdMode::Fill:
    case AdMode::Empty:
    case AdMode::Flaky:
    case AdMode::Off: break;
    default:
      Log::Error("ads settings: mode " + std::to_string(static_cast<int>(s.mode)) + " is not a mode; using fill");
      s.mode = AdMode::Fill;
  }
  CheckSeconds(s.initSeconds, "initSeconds", 0);
  CheckSeconds(s.loadSecondsMin, "loadSecondsMin", 0);
  // The fallback is the minimum, which must already be checked here: with a minimum of 2, a
  // maximum of NaN or -1 becomes 2.
  CheckSeconds(s.loadSecondsMax, "loadSecondsMax", s.loadSecondsMin);
  // From here on the maximum is at least the minimum, so the spread computed in Load is not
  // negative. A range of 5 to 3 becomes 5 to 5.
  if (s.loadSecondsMax < s.loadSecondsMin) {
    Log::Error("ads settings: loadSecondsMax " + Number(s.loadSecondsMax) + " is below loadSecondsMin " +
               Number(s.loadSecondsMin) + "; using " + Number(s.loadSecondsMin));
    s.loadSecondsMax = s.loadSecondsMin;
  }
  CheckSeconds(s.showSeconds, "showSeconds", 0);
  if (std::isnan(s.flakyFailChance) || s.flakyFailChance < 0 || s.flakyFailChance > 1) {
    // NaN needs its own case, since clamp would hand it back unchanged. Otherwise 1.7 becomes 1
    // and -0.2 becomes 0.
    double fixed = std::isnan(s.flakyFailChance) ? 0.5 : std::clamp(s.flakyFailChance, 0.0, 1.0);
    Log::Error("ads settings: flakyFailChance " + Number(s.flakyFailChance) + " is outside 0..1; using " +
               Number(fixed));
    s.flakyFailChance = fixed;
  }
  if (s.flakyMaxFailuresInARow < 0) {
    Log::Error("ads settings: flakyMaxFailuresInARow " + std::to_string(s.flakyMaxFailuresInARow) +
               " is below 0; using 0 (no cap)");
    s.flakyMaxFailuresInARow = 0;
  }
  if (std::isnan(s.reward.amount)) {
    Log::Error("ads settings: reward.amount is not a number; using 1");
    s.reward.amount = 1;
  }
  return s;
}

const char* EventName(EventKind e) {
  switch (e) {
    case EventKind::InitDone: return "initialisation";
    case EventKind::Loaded: return "loaded";
    case EventKind::FailedToLoad: return "failed-to-load";
    case EventKind::Opening: return "opening";
    case EventKind::Earned: return "user-earned-reward";
    case EventKind::Closed: return "closed";
  }
  return "?";
}

}  // namespace

// ------------------------------------------------------------------ core

namespace adsdetail {

// The caller holds the mutex. The sequence number settles ties in the order of pushing: for an ad
// of 0 seconds, Opening and ShowEnd are due at the same time and still run in that order. The
// notification lets a sleeping worker recompute its wait when the new task is earlier than the one
// it waits for.
void Core::Push(double due, Task task) {
  tasks.emplace(std::make_pair(due, nextSequence++), std::move(task));
  wake.notify_one();
}

// Hands the tasks back rather than destroying them, because their destructors should run after the
// caller has released the mutex. Initialisation tasks carry no slot and so are never matched.
std::vector<Task> Core::TakeTasksOf(const Slot& slot) {
  std::vector<Task> taken;
  for (auto it = tasks.begin(); it != tasks.end();) {
    if (it->second.slot.get() == &slot) {
      taken.push_back(std::move(it->second));
      it = tasks.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

double Core::Now() const {
  return driven ? drivenNow : std::chrono::duration<double>(SteadyClock::now() - epoch).count();
}

// Call with the mutex held. On a driven clock a due task also needs the gate, which is open only
// during Advance; otherwise a worker woken by Push could run handlers in the middle of a frame.
bool Core::FirstIsDue() const {
  if (tasks.empty()) return false;
  if (driven) return gateOpen && tasks.begin()->first.first <= drivenNow;
  return tasks.begin()->first.first <= Now();
}

// Holds the mutex except while waiting and while HandleFirst lets go of it. Every wake-up goes
// back through FirstIsDue, so spurious and early ones do no harm.
void Core::Run() {
  std::unique_lock lock(mutex);
  workerId = std::this_thread::get_id();
  while (!stopping) {
    if (!FirstIsDue()) {
      if (driven) {
        // Tells a waiting Advance that the due work is finished. The mutex stays held until the
        // wait below releases it, so no wake-up can slip in between.
        settled.notify_all();
        wake.wait(lock);
      } else if (tasks.empty()) {
        wake.wait(lock);
      } else {
        // A copy: the task may be taken away (Destroy, Shutdown) while we wait.
        double due = tasks.begin()->first.first;
        wake.wait_until(lock, epoch + Seconds(due));
      }
      continue;
    }
    HandleFirst(lock);
  }
  // An Advance still waiting must be let go once the loop has ended, as no later pass will notify
  // it.
  settled.notify_all();
}

// The task leaves the queue before it runs, so a handler may freely add or remove tasks. Step may
// yield two deliveries, and Deliver checks the slot anew for each: an ad destroyed in its reward
// handler gets no closed event.
void Core::HandleFirst(std::unique_lock<std::mutex>& lock) {
  auto first = tasks.begin();
  Task task = std::move(first->second);
  tasks.erase(first);
  busy = true;
  std::vector<Delivery> out;
  Step(task, out);
  for (Delivery& d : out) Deliver(lock, d);
  // What the handlers captured is destroyed without the mutex, since such destructors may call
  // back into the network. busy stays set meanwhile, so a threaded Advance does not return before
  // they are done.
  lock.unlock();
  out.clear();
  task = Task{};
  lock.lock();
  busy = false;
}

// Brings the driven clock to `now` and returns once all tasks due by then are handled, including
// those handlers add along the way. The clock does not run backwards: at 5, a call with 3 leaves
// it at 5.
void Core::Advance(double now) {
  std::unique_lock lock(mutex);
  if (inlineWorker) {
    if (driven && now > drivenNow) drivenNow = now;
    // From inside a handler: its time counts from the next task on, as with a thread.
    if (busy) return;
    gateOpen = true;
    while (!stopping && FirstIsDue()) HandleFirst(lock);
    gateOpen = false;
    return;
  }
  if (!driven) return;
  if (now > drivenNow) drivenNow = now;
  // A handler advancing the clock cannot wait for itself; its time counts from the next task on.
  if (std::this_thread::get_id() == workerId) return;
  // Nothing due and the worker idle: waking it only to hear that costs two thread switches a frame.
  if (!busy && (tasks.empty() || tasks.begin()->first.first > drivenNow)) return;
  gateOpen = true;
  wake.notify_all();
  // Both conditions are needed: with nothing due, a running handler may still push a task that is
  // due at once.
  settled.wait(lock, [&] { return stopping || (!busy && !FirstIsDue()); });
  gateOpen = false;
}

// Runs under the mutex and calls no handler; it only settles the new state and lists the events.
// Handlers therefore see the finished state, for example a slot that is Idle again and can be
// loaded from its closed handler.
void Core::Step(Task& task, std::vector<Delivery>& out) {
  Slot* slot = task.slot.get();
  switch (task.kind) {
    case TaskKind::InitDone:
      out.push_back({EventKind::InitDone, nullptr, {}, {}, std::move(task.initDone)});
      break;
    case TaskKind::LoadDone:
      // The object was destroyed meanwhile: its load answers nothing.
      if (slot->state != SlotState::Loading) break;
      if (task.success) {
        slot->state = SlotState::Loaded;
        out.push_back({EventKind::Loaded, task.slot, {}, {}, {}});
      } else {
        slot->state = SlotState::Idle;
        out.push_back({EventKind::FailedToLoad, task.slot, task.error, {}, {}});
      }
      break;
    case TaskKind::Opening:
      out.push_back({EventKind::Opening, task.slot, {}, {}, {}});
      break;
    // The token ties this task to one showing. If showing 1 is closed early and the same slot is
    // loaded and shown again as 2, the end task of 1 may still arrive; its token does not match
    // and it must not end showing 2.
    case TaskKind::ShowEnd:
      // Closed early (or destroyed): the end never comes, so nothing is earned.
      if (!showing || showing->id != task.token || showing->atEnd) break;
      if (slot->kind == AdKind::Rewarded) out.push_back({EventKind::Earned, task.slot, {}, settings.reward, {}});
      if (settings.closeAtEnd) {
        slot->state = SlotState::Idle;
        showing.reset();
        out.push_back({EventKind::Closed, task.slot, {}, {}, {}});
      } else {
        // The ad stays up with its reward already sent, and Show refuses every other ad until
        // CloseShowing is called.
        showing->atEnd = true;
      }
      break;
    case TaskKind::Closed:
      out.push_back({EventKind::Closed, task.slot, {}, {}, {}});
      break;
  }
}

// Enters and leaves with the mutex held but releases it around the call. The handler is copied
// first, so SetHandlers or Destroy can replace the slot's events while it runs.
void Core::Deliver(std::unique_lock<std::mutex>& lock, Delivery& d) {
  if (stopping) return;
  std::function<void()> call;
  Slot* slot = d.slot.get();
  if (d.event == EventKind::InitDone) {
    call = std::move(d.initDone);
  } else {
    if (slot->state == SlotState::Destroyed) return;
    const RewardedAdEvents& ev = slot->events;
    switch (d.event) {
      case EventKind::Loaded: call = ev.loaded; break;
      case EventKind::FailedToLoad:
        if (ev.failedToLoad) call = [f = ev.failedToLoad, e = d.error] { f(e); };
        break;
      case EventKind::Opening: call = ev.opening; break;
      case EventKind::Earned:
        if (ev.userEarnedReward) call = [f = ev.userEarnedReward, r = d.reward] { f(r); };
        break;
      case EventKind::Closed: call = ev.closed; break;
      case EventKind::InitDone: break;
    }
  }
  if (!call) return;
  // Counted before the mutex is released, so a Destroy on another thread sees the running handler
  // and waits for it.
  if (slot) ++slot->delivering;
  lock.unlock();
  // A throwing handler must not take the worker (and with it every later event) down.
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("ads: the ") + (slot ? AdKindName(slot->kind) : "network") + " " + EventName(d.event) +
               " handler" + (slot ? " of unit \"" + slot->unitId + "\"" : "") + " threw: " + e.what());
  } catch (...) {
    Log::Error(std::string("ads: the ") + (slot ? AdKindName(slot->kind) : "network") + " " + EventName(d.event) +
               " handler threw");
  }
  // The copy and its captures go before the mutex is taken and the count drops, so a waiting
  // Destroy returns only after they are gone.
  call = nullptr;
  lock.lock();
  if (slot) {
    --slot->delivering;
    idle.notify_all();
  }
}

// With mode Off or after shutdown the callback is dropped without being called.
void Core::Initialize(std::function<void()> onComplete) {
  std::unique_lock lock(mutex);
  if (stopping || settings.mode == AdMode::Off) {
    lock.unlock();
    return;  // onComplete goes with this frame, outside the lock
  }
  Task t;
  t.kind = TaskKind::InitDone;
  t.initDone = std::move(onComplete);
  Push(Now() + settings.initSeconds, std::move(t));
}

// Only an Idle slot starts a load; calls while it is loading, loaded, showing or destroyed do
// nothing. The outcome is decided here and merely delivered later, so a change of settings does
// not affect a load under way.
void Core::Load(const std::shared_ptr<Slot>& slot) {
  std::string complaint;
  {
    std::lock_guard lock(mutex);
    if (stopping || slot->state != SlotState::Idle) return;
    slot->state = SlotState::Loading;
    const AdNetworkSettings& s = settings;
    if (slot->unitId.empty())
      complaint = std::string("ads: cannot load ") +
                  (slot->kind == AdKind::Interstitial ? "an interstitial" : "a rewarded") +
                  " advertisement: its unit identifier is empty";
    if (s.mode == AdMode::Off) return;  // the request goes out and nothing ever answers

    Task t;
    t.kind = TaskKind::LoadDone;
    t.slot = slot;
    double delay = s.loadSecondsMin;
    if (slot->unitId.empty()) {
      t.error = {AdErrorCode::InvalidRequest, "Invalid request: the ad unit identifier is empty."};
    } else {
      adsdetail::UnitRecord& unit = units[slot->unitId];
      // The draw depends on the seed, the unit and how many loads that unit has had, so the same
      // requests under the same seed repeat the same delays and failures. Slots with the same
      // identifier share one record.
      uint64_t h = Mix(s.seed ^ Mix(HashText(slot->unitId) + unit.loads++));
      // With a range of 1 to 3 s, a draw of 0.25 gives 1.5 s.
      delay += (s.loadSecondsMax - s.loadSecondsMin) * UnitInterval(h);
      // A second draw, so that failing is not tied to how long the load takes.
      uint64_t h2 = Mix(h);
      bool fail = s.mode == AdMode::Empty;
      if (s.mode == AdMode::Flaky)
        fail = UnitInterval(h2) < s.flakyFailChance &&
               (s.flakyMaxFailuresInARow == 0 || unit.failuresInARow < s.flakyMaxFailuresInARow);
      // A success clears the run. With a cap of 2, two failures in a row make the next flaky load
      // succeed, after which failures are possible again.
      unit.failuresInARow = fail ? unit.failuresInARow + 1 : 0;
      t.success = !fail;
      if (fail)
        t.error = s.mode == AdMode::Flaky && (Mix(h2) & 1)
                      ? AdError{AdErrorCode::NetworkError, "Network error: the request timed out."}
                      : AdError{AdErrorCode::NoFill, "No fill: no advertisement is available for this unit."};
    }
    Push(Now() + delay, std::move(t));
  }
  if (!complaint.empty()) Log::Error(complaint);
}

bool Core::IsLoaded(const Slot& slot) const {
  std::lock_guard lock(mutex);
  return !stopping && slot.state == SlotState::Loaded;
}

// One ad at a time for the whole network, whichever slot it belongs to. True means the showing has
// begun; the opening event itself comes later through the queue.
bool Core::Show(const std::shared_ptr<Slot>& slot) {
  std::lock_guard lock(mutex);
  if (stopping || slot->state != SlotState::Loaded || showing) return false;
  slot->state = SlotState::Showing;
  double now = Now();
  // The duration is copied, so settings changed during the ad do not alter its length.
  showing = ActiveShowing{slot, ++nextShowingId, now, settings.showSeconds, false};
  Task opening;
  opening.kind = TaskKind::Opening;
  opening.slot = slot;
  Push(now, std::move(opening));
  Task end;
  end.kind = TaskKind::ShowEnd;
  end.slot = slot;
  end.token = showing->id;
  Push(now + settings.showSeconds, std::move(end));
  return true;
}

// Frees the screen and the slot at once, while the closed event goes through the queue. The
// pending ShowEnd is left there, and Step discards it by its token.
bool Core::CloseShowing() {
  std::lock_guard lock(mutex);
  if (!showing) return false;
  std::shared_ptr<Slot> slot = std::move(showing->slot);
  showing.reset();
  if (slot->state == SlotState::Showing) slot->state = SlotState::Idle;
  Task closed;
  closed.kind = TaskKind::Closed;
  closed.slot = std::move(slot);
  // Queued behind the opening if that has not gone out yet: opening always comes first.
  Push(Now(), std::move(closed));
  return true;
}

void Core::Destroy(const std::shared_ptr<Slot>& slot) {
  // Declared before the lock so that handlers and tasks are destroyed after it is released.
  RewardedAdEvents released;
  std::vector<Task> dropped;
  std::unique_lock lock(mutex);
  if (slot->state == SlotState::Destroyed) return;
  slot->state = SlotState::Destroyed;
  released = std::move(slot->events);
  slot->events = {};
  dropped = TakeTasksOf(*slot);
  if (showing && showing->slot == slot) showing.reset();
  // A handler of this object that already started finishes before we return, unless
  // it is the caller (a handler destroying its own object).
  // Inline, a running handler can only be the caller's.
  if (!inlineWorker && std::this_thread::get_id() != workerId)
    idle.wait(lock, [&] { return slot->delivering == 0; });
  lock.unlock();
}

// An event already being delivered finishes with the old handler, as Deliver works on a copy.
void Core::SetHandlers(Slot& slot, RewardedAdEvents events) {
  std::unique_lock lock(mutex);
  if (slot.state != SlotState::Destroyed) std::swap(slot.events, events);
  lock.unlock();
  // `events` now holds the old handlers (or the refused new ones), let go of here.
}

}  // namespace adsdetail

// ------------------------------------------------------------------ network

AdNetwork& AdNetwork::Get() {
  Engine& e = Engine::Current();
  if (auto* n = e.GetService<AdNetwork>()) return *n;
  auto network = std::make_unique<AdNetwork>(AdNetworkSettings{}, true);
  network->engine_ = &e;
  // Sets the clock before any request is queued, so that delays count from the present: on a
  // network created at 30 s, a 2 s load is due at 32.
  network->Advance(e.GetTime().unscaledTime);
  return *e.AddService(std::move(network));
}

// Unlike Get, creates nothing, and returns null when there is no engine or it has no network yet.
AdNetwork* AdNetwork::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<AdNetwork>() : nullptr;
}

AdNetwork::AdNetwork(const AdNetworkSettings& settings, bool drivenClock, Worker worker)
    : core_(std::make_shared<Core>()) {
  // The core is filled in before the worker starts, which is why no lock is needed here.
  core_->settings = Checked(settings);
  core_->driven = drivenClock;
  core_->inlineWorker = worker == Worker::Inline;
  // The worker keeps the core alive on its own, so it never reads freed state.
  if (!core_->inlineWorker) worker_ = std::thread([core = core_] { core->Run(); });
}

AdNetwork::~AdNetwork() {
  Shutdown();
  // Still joinable after Shutdown only when this runs on the worker itself.
  if (worker_.joinable()) {
    // Destroyed by one of its own handlers, which cannot wait for itself to return.
    // The worker stops right after it, and it holds the shared state, so nothing it
    // touches goes away under it.
    Log::Error("ads: the network was destroyed from inside one of its own event handlers; "
               "its worker ends when that handler returns");
    worker_.detach();
  }
}

// Checks, and logs, before taking the mutex. Tasks already queued keep their times, but the reward
// and closeAtEnd are read when an ad ends, so a change reaches an ad on screen.
void AdNetwork::Configure(const AdNetworkSettings& settings) {
  AdNetworkSettings checked = Checked(settings);
  std::lock_guard lock(core_->mutex);
  core_->settings = std::move(checked);
}

// The load counts per unit carry on, so setting an earlier seed again does not replay its outcomes
// from the start.
void AdNetwork::SetMode(AdMode mode, uint64_t seed) {
  AdNetworkSettings s = Settings();
  s.mode = mode;
  s.seed = seed;
  Configure(s);
}

AdNetworkSettings AdNetwork::Settings() const {
  std::lock_guard lock(core_->mutex);
  return core_->settings;
}

double AdNetwork::Now() const {
  std::lock_guard lock(core_->mutex);
  return core_->Now();
}

void AdNetwork::Advance(double seconds) {
  // Inline, a handler may destroy this network while the core is still handing out.
  std::shared_ptr<Core> core = core_;
  core->Advance(seconds);
}

bool AdNetwork::IsDriven() const { return core_->driven; }

void AdNetwork::BeginFrame() {
  if (engine_) Advance(engine_->GetTime().unscaledTime);
}

void AdNetwork::Initialize(std::function<void()> onComplete) { core_->Initialize(std::move(onComplete)); }

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(std::string unitId) {
  return std::shared_ptr<InterstitialAd>(
      new InterstitialAd(core_, std::make_shared<Slot>(AdKind::Interstitial, std::move(unitId))));
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(std::string unitId) {
  return std::shared_ptr<RewardedAd>(
      new RewardedAd(core_, std::make_shared<Slot>(AdKind::Rewarded, std::move(unitId))));
}

std::optional<AdShowing> AdNetwork::CurrentShowing() const {
  std::lock_guard lock(core_->mutex);
  const auto& s = core_->showing;
  if (!s) return std::nullopt;
  AdShowing out;
  out.kind = s->slot->kind;
  out.unitId = s->slot->unitId;
  out.durationSeconds = s->duration;
  double elapsed = core_->Now() - s->start;
  // The end may be past but not yet handled: 5.2 s into a 5 s ad this gives 0 rather than -0.2.
  out.secondsLeft = s->atEnd ? 0 : std::max(0.0, s->duration - elapsed);
  // Can be true only for ads that wait to be closed, since with closeAtEnd the showing is gone as
  // soon as the reward is earned.
  out.rewardEarned = s->atEnd && out.kind == AdKind::Rewarded;
  return out;
}

bool AdNetwork::CloseShowing() { return core_->CloseShowing(); }

// Queued tasks are dropped undelivered. They are swapped out so that their callbacks are destroyed
// outside the mutex, and a repeated call skips that part but can still join the worker.
void AdNetwork::Shutdown() {
  decltype(core_->tasks) dropped;
  std::optional<ActiveShowing> gone;
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->stopping) {
      core_->stopping = true;
      dropped.swap(core_->tasks);
      gone.swap(core_->showing);
      core_->wake.notify_all();
    }
  }
  // From inside a handler the worker cannot wait for itself: it stops once that
  // handler returns, and the destructor joins it.
  if (!worker_.joinable() || worker_.get_id() == std::this_thread::get_id()) return;
  // Joined without the mutex, which the worker needs in order to leave its loop.
  worker_.join();
}

bool AdNetwork::IsShutDown() const {
  std::lock_guard lock(core_->mutex);
  return core_->stopping;
}

}  // namespace hf
