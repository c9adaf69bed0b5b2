/*
 * Runs coroutines and delayed calls on the engine's frame clock. Start runs a routine up to its
 * first wait, where the awaiter leaves the kind of wait and its deadline or frame in the promise.
 * Tick and TickEndOfFrame read that promise to decide whether to resume. Stopping or cancelling
 * just sets a flag; Sweep later erases what is flagged, finished or orphaned.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hf {

namespace detail {
int64_t CurrentFrame() { return Engine::Current().GetTime().frameCount; }
double CurrentTime() { return Engine::Current().GetTime().time; }
double CurrentUnscaledTime() { return Engine::Current().GetTime().unscaledTime; }
}  // namespace detail

// Rethrows the active exception to learn its type, then swallows it. The coroutine still reaches
// its final suspend, so it counts as done, and a parent awaiting it carries on as if the child had
// returned.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine stopped on an error: ") + e.what());
  } catch (...) {
    Log::Error("a routine stopped on an unknown error");
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r, std::string name) {
  if (!r.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  if (owner) e->ownerLife = owner->LifeToken();
  e->name = std::move(name);
  e->routine = std::move(r);
  // The entry lives on the heap, so this pointer holds even if the routine starts others and
  // entries_ reallocates.
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  RoutineHandle h{raw->id};
  // Runs at once up to its first wait.
  Resume(*raw);
  Sweep();
  return h;
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.stopped || e.routine.Done()) return;
  // Only the innermost routine sits at a timed wait, so that is the one to resume. If it finishes,
  // its final awaiter passes control to the parent within this same call.
  Routine::Handle leaf = e.routine.Leaf();
  leaf.promise().kind = WaitKind::None;
  // A counter rather than a flag, because a routine that calls Start nests a second Resume inside
  // this one.
  ++running_;
  leaf.resume();
  --running_;
}

// A default handle has id 0 and matches nothing, since ids start at 1.
void RoutineScheduler::Stop(RoutineHandle h) {
  for (auto& e : entries_)
    if (e->id == h.id) e->stopped = true;
  Sweep();
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
  for (auto& e : entries_)
    if (e->owner == owner && e->name == name) e->stopped = true;
  Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->stopped = true;
  Sweep();
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
  for (auto& e : entries_)
    if (e->owner == owner && e->name == name && !e->stopped && !e->routine.Done()) return true;
  return false;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  for (auto& e : entries_)
    if (e->id == h.id && !e->stopped && !e->routine.Done()) return true;
  return false;
}

void RoutineScheduler::Sweep() {
  // A routine may stop itself (or others) while it runs; its frame is freed only
  // once no routine is executing.
  if (running_ > 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) {
                                  return e->stopped || e->routine.Done() ||
                                         (e->owner && e->ownerLife.expired());
                                }),
                 entries_.end());
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.cancelled; }),
                 delayed_.end());
}

void RoutineScheduler::Tick(int64_t frame, double time, double unscaledTime) {
  constexpr double kEps = 1e-6;  // frame times are sums of 1/60; don't lose a frame to rounding
  // Resumed routines may start others and grow entries_, so the loop walks a copy. Newcomers have
  // already run to their first wait and are not looked at again until the next tick.
  std::vector<Entry*> snapshot;
  for (auto& e : entries_) snapshot.push_back(e.get());
  for (Entry* e : snapshot) {
    if (e->stopped || e->routine.Done() || (e->owner && e->ownerLife.expired())) continue;
    auto& p = e->routine.Leaf().promise();
    bool due = false;
    switch (p.kind) {
      case WaitKind::None: due = true; break;
      // A wait begun in frame 7 is due from frame 8 on, even if this tick still belongs to frame
      // 7.
      case WaitKind::Frame: due = frame > p.frame; break;
      // With until at 1.5, a clock that has only summed to 1.4999999 still counts as due.
      case WaitKind::Seconds: due = time + kEps >= p.until; break;
      case WaitKind::SecondsRealtime: due = unscaledTime + kEps >= p.until; break;
      // The frame test comes first, so the condition is not evaluated in the frame the wait began.
      case WaitKind::Until: due = frame > p.frame && p.predicate && p.predicate(); break;
      case WaitKind::EndOfFrame:
      case WaitKind::Child: due = false; break;
    }
    if (due) Resume(*e);
  }
  // Delayed calls: run in due order; a call may add or cancel others.
  std::vector<uint64_t> dueIds;
  for (auto& d : delayed_)
    if (!d.cancelled && time + kEps >= d.due) dueIds.push_back(d.id);
  for (uint64_t id : dueIds) {
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.id == id; });
    if (it == delayed_.end() || it->cancelled) continue;
    // Marked before it runs, so IsInvoking is already false inside the call and it can schedule
    // itself again under the same name.
    it->cancelled = true;
    // Moved out because fn may grow delayed_ and relocate the element it came from.
    auto fn = std::move(it->fn);
    ++running_;
    fn();
    --running_;
  }
  Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
  std::vector<Entry*> snapshot;
  for (auto& e : entries_) snapshot.push_back(e.get());
  for (Entry* e : snapshot) {
    if (e->stopped || e->routine.Done() || (e->owner && e->ownerLife.expired())) continue;
    // Each entry is visited once, so a routine that waits for the end of the frame again resumes
    // in the next pass.
    if (e->routine.Leaf().promise().kind == WaitKind::EndOfFrame) Resume(*e);
  }
  Sweep();
}

void RoutineScheduler::Invoke(Component* owner, std::string name, double due, std::function<void()> fn) {
  // No life token is kept here: owner serves only as a key for cancelling and lookup.
  delayed_.push_back({nextId_++, owner, std::move(name), due, std::move(fn)});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view name) {
  for (auto& d : delayed_)
    if (d.owner == owner && d.name == name) d.cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(const Component* owner) {
  for (auto& d : delayed_)
    if (d.owner == owner) d.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& d : delayed_)
    if (d.owner == owner && d.name == name && !d.cancelled) return true;
  return false;
}

}  // namespace hf
