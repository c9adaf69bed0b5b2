#pragma once
// The simulated advertising network: what a mobile advertising SDK offers the
// game (initialise, interstitial and rewarded objects per unit identifier, load,
// show, events), answering from its own worker thread after delays on its clock.
//
// Sections:
//   - the network as a service of the current engine (Get, Find) and its settings;
//   - its clock: Now, Advance;
//   - SDK operations: Initialize, CreateInterstitial, CreateRewarded (objects in AdObject.h);
//   - the screen: CurrentShowing and CloseShowing, for the window's overlay;
//   - Shutdown: stops the worker and joins it; no event comes after it returns.
//
// Threads: one worker per network delivers every event and the initialisation's
// completion. All operations may be called from any thread, including from inside
// a handler; only the destructor must not run inside one (it could not join).
// Where there are no threads (and on request) the network works inline instead:
// Advance hands out what is due on the caller's thread, at the same clock times.
//
// Time: delays and the length of a showing are seconds on the network's clock.
// A network made on its own keeps a steady (wall) clock. The engine's network (Get)
// runs on the engine's unscaled time, the clock the runner gives the engine (the
// wall clock in a window, the simulated one headless): at the start of each frame
// the engine advances it, the worker hands out every event due by then, and the
// frame goes on only once that is done. So a paused game still sees its
// advertisement end, and a headless run gets the same events in the same frames
// every time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/ads/AdObject.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Threads.h"

namespace hf {

class AdNetwork final : public EngineService {
 public:
  /// The current engine's network, added with default settings on first use; it
  /// shuts down with the engine.
  static AdNetwork& Get();
  /// The current engine's network, or null when none has been added.
  static AdNetwork* Find();

  enum class Worker {
    Thread,  // a worker thread of its own
    Inline,  // Advance handles what is due on the calling thread
  };
  static constexpr Worker kDefaultWorker = kHasThreads ? Worker::Thread : Worker::Inline;

  /// Starts the worker thread (Worker::Thread). `drivenClock`: the clock stands still
  /// but for Advance; otherwise it is a steady clock starting at 0 now.
  explicit AdNetwork(const AdNetworkSettings& settings = {}, bool drivenClock = false,
                     Worker worker = kDefaultWorker);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// Replaces the settings for what starts afterwards (loads, showings); a value out
  /// of range is reported with Log::Error and replaced by the nearest valid one.
  void Configure(const AdNetworkSettings& settings);
  /// Only the mode and the seed (the runner's --ads and --seed).
  void SetMode(AdMode mode, uint64_t seed);
  AdNetworkSettings Settings() const;

  /// Seconds on the network's clock.
  double Now() const;
  /// Driven clock only (else nothing): moves it forward to `seconds` (never back) and
  /// returns once the worker has handled every event due by then. From inside a handler
  /// it only moves the clock. An inline network on a steady clock hands out here what
  /// is due by now.
  void Advance(double seconds);
  bool IsDriven() const;

  /// Calls `onComplete` on the worker after settings.initSeconds (never in Off mode).
  /// Loads do not wait for it.
  void Initialize(std::function<void()> onComplete);
  /// A new object for `unitId`; an empty identifier is reported when loaded and fails
  /// with InvalidRequest.
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);

  /// The advertisement on screen, if any.
  std::optional<AdShowing> CurrentShowing() const;
  /// The close button: takes the showing off the screen and sends its closed event.
  /// A rewarded advertisement closed before its end earns nothing. False when none is on.
  bool CloseShowing();

  /// Drops pending loads and the showing without events, stops and joins the worker
  /// (from inside a handler: stops it once that handler returns; the destructor joins).
  /// Objects still held report not loaded and ignore every call. Idempotent.
  void Shutdown();
  bool IsShutDown() const;

  /// The engine's network: advances to the engine's unscaled time.
  void BeginFrame() override;

 private:
  std::shared_ptr<adsdetail::Core> core_;
  std::thread worker_;
  Engine* engine_ = nullptr;  // the engine whose clock drives this network, if any
};

}  // namespace hf
