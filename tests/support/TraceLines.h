#pragma once
// Reading back the trace lines a test collected ("<seconds> <kind> <detail...>"),
// without the time, which depends on the frames the test ran.

#include <string>
#include <vector>

namespace hftest {

/// The part of a trace line after its time ("task Microwave start"); empty when it has none.
inline std::string WithoutTime(const std::string& line) {
  size_t space = line.find(' ');
  return space == std::string::npos ? std::string() : line.substr(space + 1);
}

/// The lines of one kind, time cut off: TraceOf(lines, "task") -> {"task Microwave start", ...}.
inline std::vector<std::string> TraceOf(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string rest = WithoutTime(line);
    if (rest.compare(0, kind.size() + 1, kind + " ") == 0) out.push_back(rest);
  }
  return out;
}

/// Whether a line, time cut off, starts with `prefix` ("task Microwave won").
inline bool HasTrace(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (WithoutTime(line).compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace hftest
