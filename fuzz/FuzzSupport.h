#pragma once
// What every fuzz target sets up once: an engine to build into, the tree's
// content, and a log that keeps quiet (bad input is the point) but holds every
// line to being one line.

#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Asset.h"

namespace hffuzz {

/// Stops the run as a crash would: an input broke a promise of the code under test.
[[noreturn]] inline void Broken() { std::abort(); }

/// True when `line` would not print as one line: a control character or DEL in it.
inline bool SplitsALine(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

inline hf::Engine& Setup() {
  static hf::Engine* engine = [] {
    hf::Log::SetSink([](bool, std::string_view line) {
      if (SplitsALine(line)) Broken();  // one fault, one line, whatever the input quoted
    });
    if (const char* content = std::getenv("HOMEFIX_CONTENT")) hf::Assets::SetContentRoot(content);
    return new hf::Engine(nullptr, 1);
  }();
  return *engine;
}

}  // namespace hffuzz
