// homefix: the game in a window, or headless for tests and tools. See Options.h.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Bindings.h"
#include "app/LevelOverview.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/desktop/Desktop.h"
#include "engine/data/Asset.h"

int main(int argc, char** argv) {
  using namespace hf::app;
  // Skips the program name, so the parser sees only the arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "homefix: %s\n", error.c_str());
    // A bad command line exits with 2 and its message goes to stderr, leaving stdout for requested
    // output.
    return 2;
  }
  switch (options.command) {
    case Command::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case Command::Version: std::printf("homefix %s\n", HOMEFIX_VERSION); return 0;
    case Command::Prefs: return PrintPrefs(options.dataDir);
    case Command::Validate:
      // The root has to be set before any scene is read; an empty option leaves the current root
      // in place.
      if (!options.contentDir.empty()) hf::Assets::SetContentRoot(options.contentDir);
      return ValidateScenes();
    case Command::Levels:
      if (!options.contentDir.empty()) hf::Assets::SetContentRoot(options.contentDir);
      return PrintLevels();
    // Only Play reaches the code below the switch; the other commands return their own exit
    // status.
    case Command::Play: break;
  }
  if (options.headless) return RunGame(options, nullptr);
  return RunInWindow(options);
}
