#pragma once
// Where the executable meets the engine's areas: the save store, the scene list,
// the device language, the advertising network, and the screen points of nodes.

#include <string>

#include "app/Options.h"
#include "engine/core/Math.h"

namespace hf::app {

/// Opens the save store in `dataDir` (empty: the default data directory) and sends
/// every write to the trace as "prefs <key> <value>".
void InstallPrefs(const std::string& dataDir);
/// Closes the store installed by InstallPrefs.
void UninstallPrefs();
/// The device language as the platform names it; empty keeps the system's.
void ApplyLanguage(const std::string& lang);
/// How the simulated advertising network behaves; `seed` decides which flaky loads fail.
/// With `closeAtEnd` a showing closes by itself at its end (no one is there to press close).
void ApplyAdsMode(AdMode mode, uint64_t seed, bool closeAtEnd);
/// Loads scene 0 of the scene list and activates it at once; false with `error` set.
bool BootFirstScene(std::string& error);
/// Screen point (logical pixels, origin bottom left) of a node: the centre of its UI
/// rectangle, else its collider's centre (its position without one) seen by the main
/// camera; with `ui` only a UI element will do. False with `error` set to a short
/// phrase naming the node.
bool LocateNode(const std::string& path, bool ui, Vector2& out, std::string& error);

/// `homefix prefs`: prints KEY<TAB>VALUE lines; returns the exit status.
int PrintPrefs(const std::string& dataDir);
/// `homefix validate`: prints one line per fault; returns the exit status.
int ValidateScenes();

}  // namespace hf::app
