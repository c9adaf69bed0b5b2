#pragma once
// What the page's glue (library.js, homefix-page.js) offers the game in the browser build.

#include <string>

#include "engine/storage/DataDirLock.h"

extern "C" {
int homefix_page_holds_save();
int homefix_page_wants_timer_loop();
void homefix_page_show_error(const char* line);
void homefix_page_run_ended(int status);
int homefix_page_relays_touches();
int homefix_page_pending_touches();
void homefix_page_relay_touch(int kind, double x, double y);
}

namespace hf::app {

/// Empty when this tab holds the save; else the line a second game on the same save gets.
inline std::string WebSaveBusyLine(const std::string& dataDir) {
  return homefix_page_holds_save() ? std::string() : DataDirLock::BusyLine(dataDir);
}
inline bool WebWantsTimerLoop() { return homefix_page_wants_timer_loop() != 0; }
inline void WebShowError(const std::string& line) { homefix_page_show_error(line.c_str()); }
inline void WebRunEnded(int status) { homefix_page_run_ended(status); }
/// Autoplay's presses go out to the page and come back as its touches (touch=1).
inline bool WebRelaysTouches() { return homefix_page_relays_touches() != 0; }
/// Relayed touches the page has not dispatched yet.
inline int WebPendingTouches() { return homefix_page_pending_touches(); }
/// kind: 0 start, 1 move, 2 end; at CSS pixels of the canvas, origin top left.
inline void WebRelayTouch(int kind, double x, double y) { homefix_page_relay_touch(kind, x, y); }

}  // namespace hf::app
