#pragma once
// The command line of the homefix executable.
//
//   homefix [options]                play in a window
//   homefix --headless [options]     no window, no audio device; fixed 1/60 s frames
//   homefix prefs [--data-dir DIR]   every stored key, KEY<TAB>VALUE sorted by key
//   homefix validate [--content DIR] every scene checked; one line per fault
//
// Options take their value as the next argument or after '=' (--frames=10).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"

namespace hf::app {

enum class Command { Play = 0, Prefs = 1, Validate = 2, Help = 3, Version = 4, Levels = 5 };

struct Options {
  Command command = Command::Play;
  bool headless = false;
  std::optional<int64_t> frames;    ///< stop after this many frames
  std::optional<double> seconds;    ///< stop after this much game-clock (unscaled) time
  std::string dataDir;              ///< empty: the default data directory
  std::string contentDir;           ///< empty: $HOMEFIX_CONTENT, else the source tree's content/
  std::optional<uint64_t> seed;
  std::string lang;                 ///< empty: the system's language
  int width = 1080, height = 1920;  ///< logical screen in pixels
  std::string scriptFile;
  bool trace = false;
  std::string screenshotFile;
  std::optional<double> screenshotAt;  ///< seconds; absent means the first frame
  AdMode ads = AdMode::Fill;
  bool autoplay = false;
};

/// Parses argv[1..]; on failure returns false with `error` set to one line (no trailing newline).
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

/// The --help text.
std::string UsageText();

}  // namespace hf::app
