#pragma once
// What every fuzz target sets up once: an engine to build into, the tree's
// content, and a log that keeps quiet (bad input is the point).

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Asset.h"

namespace hffuzz {

inline hf::Engine& Setup() {
  static hf::Engine* engine = [] {
    hf::Log::SetSink([](bool, std::string_view) {});
    if (const char* content = std::getenv("HOMEFIX_CONTENT")) hf::Assets::SetContentRoot(content);
    return new hf::Engine(nullptr, 1);
  }();
  return *engine;
}

/// Stops the run as a crash would: an input broke a promise of the code under test.
[[noreturn]] inline void Broken() { std::abort(); }

}  // namespace hffuzz
