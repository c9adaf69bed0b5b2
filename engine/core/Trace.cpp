/*
 * Formats trace lines and hands them to the single installed sink; without one, Emit returns
 * before formatting anything.
 */
#include "engine/core/Trace.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace hf {

namespace {
Trace::Sink g_sink;
}

void Trace::SetSink(Sink sink) { g_sink = std::move(sink); }
bool Trace::Enabled() { return static_cast<bool>(g_sink); }

// For example, 1.5 with "load" and "hall" gives "1.500 load hall".
std::string Trace::Format(double seconds, std::string_view kind, std::string_view detail) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", seconds);
  std::string line = t;
  line += ' ';
  line += kind;
  if (!detail.empty()) {
    line += ' ';
    line += detail;
  }
  return line;
}

void Trace::Emit(std::string_view kind, std::string_view detail) {
  if (!g_sink) return;
  // Lines emitted without a current engine are stamped 0.000.
  Engine* e = Engine::TryCurrent();
  g_sink(Format(e ? e->GetTime().unscaledTime : 0.0, kind, detail));
}

}  // namespace hf
