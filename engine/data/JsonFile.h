#pragma once
// Reading JSON files, with one-line errors that say where the text went wrong.

#include <string>
#include <string_view>

#include "engine/data/Reflect.h"

namespace hf {

/// How deeply arrays and objects may nest in text that is read. Far beyond any file or
/// record of ours; deeper text is refused before it is parsed, which would recurse that deep.
inline constexpr int kMaxJsonDepth = 128;

/// True when `text` nests arrays and objects at most kMaxJsonDepth deep (strings are skipped;
/// the text need not be valid JSON). Otherwise false, with `line`, `column` (1-based) and
/// `byte` (0-based) of the first bracket too deep.
bool JsonDepthWithinLimit(std::string_view text, int& line, int& column, size_t& byte);

/// Parses JSON text; on failure returns false with `problem` as "line L, column C: not valid JSON (...)"
/// or "line L, column C: nested deeper than 128 levels".
bool ParseJsonText(std::string_view text, Json& out, std::string& problem);
/// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);
/// Reads and parses a file; on failure `error` is "<path>: cannot open the file" or
/// "<path>: line L, column C: not valid JSON (...)".
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

}  // namespace hf
