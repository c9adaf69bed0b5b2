#pragma once
// The trace: one line per notable happening, "<seconds> <kind> <detail...>",
// seconds with three decimals of unscaled time since start. Off unless the
// runner installs a sink (--trace); tools and tests read these lines.

#include <functional>
#include <string>
#include <string_view>

namespace hf {

struct Trace {
  using Sink = std::function<void(const std::string& line)>;
  static void SetSink(Sink sink);
  static bool Enabled();
  /// Writes "<t> <kind> <detail>" (just "<t> <kind>" when detail is empty). Main thread only.
  static void Emit(std::string_view kind, std::string_view detail = {});
  /// Formats a line without emitting it.
  static std::string Format(double seconds, std::string_view kind, std::string_view detail);
};

}  // namespace hf
