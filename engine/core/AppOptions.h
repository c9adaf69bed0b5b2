#pragma once
// How the executable was started, for the game to read (the player sets it
// before the first scene loads; tests may set it too).

namespace hf {

struct AppOptions {
  /// --autoplay: the game plays itself as a player would, through the same input path.
  bool autoplay = false;
  /// No window and no audio device; frames are simulated.
  bool headless = false;

  static AppOptions& Current() {
    static AppOptions options;
    return options;
  }
};

}  // namespace hf
