#pragma once
// Records advertising events from whatever thread they come on, and lets the test
// thread wait for them with a generous timeout instead of sleeping.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"

namespace hftest {

/// Long enough for a loaded machine under ThreadSanitizer; a passing test never waits it out.
inline constexpr std::chrono::seconds kPatience{20};

/// Quick answers so the tests spend little real time.
inline hf::AdNetworkSettings QuickAds(hf::AdMode mode = hf::AdMode::Fill) {
  hf::AdNetworkSettings s;
  s.mode = mode;
  s.seed = 7;
  s.initSeconds = 0.001;
  s.loadSecondsMin = 0.001;
  s.loadSecondsMax = 0.01;
  s.showSeconds = 0.02;
  s.reward = {"Coins", 5};
  return s;
}

class AdEventLog {
 public:
  struct Entry {
    std::string what;
    std::thread::id thread;
  };

  void Add(std::string what) {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(what), std::this_thread::get_id()});
    changed_.notify_all();
  }

  /// Waits until `what` has been recorded `times` times; false on timeout.
  bool WaitFor(const std::string& what, int times = 1) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return CountLocked(what) >= times; });
  }

  /// Waits until at least `n` events of any kind have been recorded; false on timeout.
  bool WaitForEntries(size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return entries_.size() >= n; });
  }

  int Count(const std::string& what) const {
    std::lock_guard lock(mutex_);
    return CountLocked(what);
  }

  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.what);
    return out;
  }

  std::vector<Entry> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  /// Handlers that record "loaded", "failed:<code>", "opening", "earned:<type>:<amount>", "closed".
  hf::RewardedAdEvents Rewarded(const std::string& prefix = "") {
    return {
        [this, prefix] { Add(prefix + "loaded"); },
        [this, prefix](const hf::AdError& e) { Add(prefix + "failed:" + std::to_string(static_cast<int>(e.code))); },
        [this, prefix] { Add(prefix + "opening"); },
        [this, prefix](const hf::AdReward& r) {
          Add(prefix + "earned:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        },
        [this, prefix] { Add(prefix + "closed"); },
    };
  }

  hf::InterstitialAdEvents Interstitial(const std::string& prefix = "") {
    hf::RewardedAdEvents r = Rewarded(prefix);
    return {r.loaded, r.failedToLoad, r.opening, r.closed};
  }

 private:
  int CountLocked(const std::string& what) const {
    int n = 0;
    for (auto& e : entries_) n += e.what == what;
    return n;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

/// Returns once the worker has handled everything due within `seconds` from now:
/// it answers in due-time order, so an initialisation due later comes after them.
/// Not for Off mode, where initialisation never completes.
inline void WaitPast(hf::AdNetwork& network, double seconds) {
  hf::AdNetworkSettings s = network.Settings();
  double before = s.initSeconds;
  s.initSeconds = seconds;
  network.Configure(s);
  auto done = std::make_shared<AdEventLog>();
  network.Initialize([done] { done->Add("fence"); });
  s.initSeconds = before;
  network.Configure(s);
  ASSERT_TRUE(done->WaitFor("fence")) << "the network's worker did not get past " << seconds << " s";
}

/// Collects error lines (from any thread) while alive.
class ErrorCapture {
 public:
  ErrorCapture() {
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (!isError) return;
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~ErrorCapture() { hf::Log::SetSink(nullptr); }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace hftest
