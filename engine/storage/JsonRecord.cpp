/*
 * Converts between JSON values and compact text, and logs why a stored record was not read. Parse
 * screens text for blankness, then nesting, then syntax, and its error string tells a caller
 * whether there is anything to pass to Report.
 */
#include "engine/storage/JsonRecord.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"

namespace hf::jsonrecord {

namespace {
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free has to release it.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}
}  // namespace

// Indent -1 gives one line; false leaves non-ASCII characters unescaped.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool Parse(std::string_view text, Json& out, std::string& error) {
  error.clear();
  if (IsBlank(text)) return false;
  int line = 0, column = 0;
  size_t byte = 0;
  // Checked before parsing, so text nested too deeply never builds a value.
  if (!JsonDepthWithinLimit(text, line, column, byte)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " + std::to_string(byte) + ")";
    return false;
  }
  try {
    // A throw here comes before the assignment, leaving `out` unchanged.
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // Only the place: the library's message quotes the input, which may span lines.
    error = "not JSON (syntax error at byte " + std::to_string(e.byte) + ")";
  } catch (const Json::exception&) {
    // Reached by non-syntax failures, such as 1e999 overflowing a double.
    error = "not JSON";
  }
  return false;
}

void Report(std::string_view source, const std::type_info& type, std::string_view problem) {
  std::string line;
  if (!source.empty()) line.append(source).append(": ");
  line += TypeName(type) + " record: ";
  line.append(problem);
  line += "; keeping its previous values";
  Log::Error(line);
}

}  // namespace hf::jsonrecord
