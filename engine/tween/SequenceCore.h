#pragma once
// The timeline behind a TweenSequence: its tweens and callbacks in time order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace hf::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { timeline_ = true; }
  ~SequenceCore() override;

  /// Places a tween at `at` seconds; false (with `why`) when it cannot be added.
  /// `why` may also be set for a tween added with a change.
  bool Add(double at, const std::shared_ptr<TweenCore>& child, std::string& why);
  bool AddCallback(double at, std::function<void()> fn, std::string& why);
  /// Lengthens the timeline by `seconds` of nothing.
  bool AddInterval(double seconds, std::string& why);
  /// Start time of the last tween added (where Join places the next).
  double LastStart() const { return lastStart_; }
  bool AnimatesNothingLeft() const override;

 protected:
  bool Startup() override { return true; }
  void Apply(float, int) override {}
  void ApplyTimeline(double local, bool forward, bool silent) override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
    bool fired = false;
  };
  bool CanChange(std::string& why) const;
  void Place(Item item);

  std::vector<Item> items_;  // by time; equal times keep the order they were added in
  double cursor_ = 0;
  double lastStart_ = 0;
};

}  // namespace hf::detail
