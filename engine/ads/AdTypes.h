#pragma once
// Plain values of the simulated advertising network: how it behaves, what a load
// failure says, what a reward is worth, and what is on screen.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hf {

/// How the network answers loads (the runner's --ads switch).
enum class AdMode {
  Fill = 0,   ///< every load succeeds after a short delay
  Empty = 1,  ///< every load fails with a no-fill error
  Flaky = 2,  ///< some loads fail, decided by the seed
  Off = 3,    ///< nothing ever loads and no event comes, not even the initialisation's
};

/// "fill", "empty", "flaky", "off".
const char* AdModeName(AdMode mode);
/// False (and `out` untouched) for any other text.
bool ParseAdMode(std::string_view text, AdMode& out);

enum class AdKind { Interstitial = 0, Rewarded = 1 };

/// "interstitial", "rewarded".
const char* AdKindName(AdKind kind);

/// Why a load failed; the numbers are those a mobile SDK reports.
enum class AdErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
};

/// What a rewarded advertisement pays when watched to its end.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// Options of a load; the game asks for none.
struct AdRequest {};

/// Everything the network does is set here. Times are seconds on the network's clock
/// (see AdNetwork.h): real seconds in a window, simulated ones headless.
struct AdNetworkSettings {
  AdMode mode = AdMode::Fill;
  /// Decides the flaky outcomes and the load delays; the same seed gives the same answers.
  uint64_t seed = 1;
  /// Delay from Initialize to its completion callback.
  double initSeconds = 0.1;
  /// A load answers after a delay drawn from [loadSecondsMin, loadSecondsMax].
  double loadSecondsMin = 0.3;
  double loadSecondsMax = 1.0;
  /// Chance that a flaky load fails, 0..1.
  double flakyFailChance = 0.5;
  /// A flaky unit fails at most this many loads in a row, so it always fills in the end (0: no cap).
  int flakyMaxFailuresInARow = 3;
  /// How long an advertisement runs once shown.
  double showSeconds = 5.0;
  /// At its end a showing closes by itself (headless); false leaves it on screen,
  /// reward earned, until CloseShowing (the window's close button).
  bool closeAtEnd = true;
  /// What every rewarded advertisement pays.
  AdReward reward{"Reward", 1};
};

/// The advertisement on screen, for the window to draw as an overlay.
struct AdShowing {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  double durationSeconds = 0;
  /// Seconds on the network's clock until the end; 0 once it has run to the end.
  double secondsLeft = 0;
  /// A rewarded advertisement ran to its end: the reward is earned (its event is on its way).
  bool rewardEarned = false;
};

}  // namespace hf
