#pragma once
// The plain debug log and the one-line error report for bad data.

#include <functional>
#include <string>
#include <string_view>

namespace hf {

struct Log {
  /// Plain debug line, as the device's debug log would show it.
  static void Info(std::string_view msg);
  /// One line about bad data or a failed operation; the run goes on. Control characters in
  /// `msg` (from quoted outside text) are escaped, so it stays one line.
  static void Error(std::string_view msg);
  /// Like Error, but only the first time this exact message is reported.
  static void ErrorOnce(std::string_view msg);
  /// Redirects both streams (tests capture lines here). Null restores stderr.
  using Sink = std::function<void(bool isError, std::string_view line)>;
  static void SetSink(Sink sink);
};

}  // namespace hf
