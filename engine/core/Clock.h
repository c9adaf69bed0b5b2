#pragma once
// Where frame time comes from: the wall clock in a window, fixed steps headless.

#include <chrono>

namespace hf {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds elapsed since the previous call (the first call returns the first frame's length).
  virtual double NextFrameDelta() = 0;
};

/// Fixed 1/60 s per frame (or any step), as fast as the machine goes.
class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameDelta() override { return step_; }

 private:
  double step_;
};

class RealClock final : public Clock {
 public:
  double NextFrameDelta() override {
    auto now = std::chrono::steady_clock::now();
    double d = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
    started_ = true;
    last_ = now;
    return d;
  }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace hf
