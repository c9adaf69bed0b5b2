/*
 * Info, Error and ErrorOnce all end in Emit, which writes one line to the installed sink or,
 * without one, to stderr. One mutex guards both the sink and the messages ErrorOnce remembers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "engine/core/OneLine.h"

namespace hf {

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
std::set<std::string> g_once;

void Emit(bool isError, std::string_view text) {
  // One call, one line, whatever outside text the message quotes.
  std::string escaped;
  std::string_view msg = text;
  if (HoldsControls(text)) msg = escaped = EscapeControls(text);
  // Held while the sink runs, so a sink must not log or call SetSink itself.
  std::lock_guard lock(g_mutex);
  if (g_sink) {
    g_sink(isError, msg);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(msg.size()), msg.data());
  std::fflush(stderr);
}
}  // namespace

void Log::Info(std::string_view msg) { Emit(false, msg); }
void Log::Error(std::string_view msg) { Emit(true, msg); }

void Log::ErrorOnce(std::string_view msg) {
  {
    // Released before Emit, which locks the same non-recursive mutex.
    std::lock_guard lock(g_mutex);
    if (!g_once.insert(std::string(msg)).second) return;
  }
  Emit(true, msg);
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace hf
