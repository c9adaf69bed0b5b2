#pragma once
// Autoplay: one strategy per task family plays a running task to a win the way
// a finger would, through the real input path (InputState), never by calling
// the task's operations.
//
// The driver (the --autoplay runner) taps a task, then, every frame until the
// task reports its end, asks the strategy made for it what to do:
//
//   std::unique_ptr<AutoplayStrategy> player = AutoplayStrategies::For(*task);
//   ...each frame, while the task is played:
//   if (player) player->Step(*task, engine.GetInput(), hf::Time::UnscaledDeltaTime());
//
// Contract of Step:
//   - it queues at most one press or release per call (InputState applies one
//     transition per frame anyway) and queues nothing while earlier events are
//     still pending, so a driver may call it every frame;
//   - it reads what a player could see (nodes, the gauge, what is selected) and
//     aims at screen points through the main camera, or at UI rectangles;
//   - it keeps its own memory between calls (a strategy object serves one task
//     run; make a new one with For() for the next task or after a restart);
//   - while the task is not ready for input (intros, animations, camera
//     blends) it waits, queuing nothing.
// A strategy never raises an error: a state it cannot read makes it wait.
//
// Strategies register themselves from their .cpp with HF_REGISTER_AUTOPLAY.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "game/flow/LevelStatus.h"

class AutoplayStrategy {
 public:
  virtual ~AutoplayStrategy() = default;
  /// Short name for logs ("Microwave").
  virtual const char* Name() const = 0;
  /// True when this strategy can play `task`.
  virtual bool Handles(const LevelStatus& task) const = 0;
  /// One frame of play: queue what a finger does now. `dt` is the frame time, seconds.
  virtual void Step(LevelStatus& task, hf::InputState& input, float dt) = 0;
};

class AutoplayStrategies {
 public:
  using Factory = std::function<std::unique_ptr<AutoplayStrategy>()>;
  /// Adds a kind of strategy; returns true so it can run from a static initialiser.
  static bool Register(Factory factory);
  /// A fresh strategy for `task`, or null when no registered kind handles it.
  static std::unique_ptr<AutoplayStrategy> For(const LevelStatus& task);

 private:
  static std::vector<Factory>& Factories();
};

/// In the strategy's .cpp, at namespace scope.
#define HF_REGISTER_AUTOPLAY(Type)                                                      \
  namespace {                                                                           \
  [[maybe_unused]] const bool hfAutoplay_##Type =                                       \
      ::AutoplayStrategies::Register([] { return std::make_unique<Type>(); });          \
  }
