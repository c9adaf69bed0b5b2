#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink(Node* n) {
//     for (;;) { n->SetActive(!n->ActiveSelf()); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(node), "Blink");
//
// A routine runs at once up to its first wait, then resumes in the frame's
// routine phase (or at the end of the frame for WaitEndOfFrame). Awaiting
// another Routine runs it to completion first. A routine is owned by the
// component that started it and is stopped when that component is disabled or
// destroyed.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace hf {

#if __has_include(<coroutine>)
namespace coro = std;
#else
// libc++ 13 (the browser toolchain) has only the experimental header.
namespace coro = std::experimental;
#endif

class Component;

enum class WaitKind { None, Frame, EndOfFrame, Seconds, SecondsRealtime, Until, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;        // Seconds / SecondsRealtime deadline
    int64_t frame = 0;       // frame the wait began (Frame resumes on a later one)
    std::function<bool()> predicate;
    Handle child;
    Handle parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // The awaiters resume by hand rather than by symmetric transfer: that needs wasm
    // tail calls, which not every browser has. Nesting is shallow, so the stack is too.
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept {
        // The parent may destroy this frame: nothing here is touched after.
        if (Handle parent = h.promise().parent) parent.resume();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  Handle RawHandle() const { return h_; }
  /// The innermost routine this one is waiting on (itself when it awaits no child).
  Handle Leaf() const {
    Handle l = h_;
    while (l && l.promise().child) l = l.promise().child;
    return l;
  }

  // Awaiting a routine runs it at once and resumes the caller when it finishes.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent) noexcept {
      // Unlinked while it first runs: one that finishes at once lets the caller go on
      // from here instead of being resumed from inside its own suspension.
      child.resume();
      if (child.done()) return false;
      child.promise().parent = parent;
      parent.promise().child = child;
      parent.promise().kind = WaitKind::Child;
      return true;
    }
    void await_resume() const noexcept {
      if (child && child.promise().parent) child.promise().parent.promise().child = {};
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{h_}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
int64_t CurrentFrame();
double CurrentTime();
double CurrentUnscaledTime();
}  // namespace detail

/// Resumes in the next frame's routine phase.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = WaitKind::Frame;
    h.promise().frame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().kind = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = WaitKind::Seconds;
    h.promise().until = detail::CurrentTime() + seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time (runs while the time scale is 0).
struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = WaitKind::SecondsRealtime;
    h.promise().until = detail::CurrentUnscaledTime() + seconds;
  }
  void await_resume() const noexcept {}
};

/// Checks the condition once per frame; resumes in the first frame it holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = WaitKind::Until;
    h.promise().predicate = condition;
    h.promise().frame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    auto c = condition;
    h.promise().kind = WaitKind::Until;
    h.promise().predicate = [c] { return !c(); };
    h.promise().frame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

/// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Runs the routines and delayed calls of one engine.
class RoutineScheduler {
 public:
  RoutineHandle Start(Component* owner, Routine r, std::string name);
  void Stop(RoutineHandle h);
  void Stop(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  bool IsRunning(const Component* owner, std::string_view name) const;
  bool IsRunning(RoutineHandle h) const;

  void Invoke(Component* owner, std::string name, double due, std::function<void()> fn);
  void CancelInvoke(const Component* owner, std::string_view name);
  void CancelAllInvokes(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view name) const;

  /// Resumes due routines (everything but end-of-frame waits) and runs due delayed calls.
  void Tick(int64_t frame, double time, double unscaledTime);
  /// Resumes routines waiting for the end of the frame.
  void TickEndOfFrame();
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    std::weak_ptr<Object::Life> ownerLife;
    std::string name;
    Routine routine;
    bool stopped = false;
  };
  struct Delayed {
    uint64_t id;
    const Component* owner;
    std::string name;
    double due;
    std::function<void()> fn;
    bool cancelled = false;
  };
  void Resume(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Delayed> delayed_;
  uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace hf
