#pragma once
// Reading JSON files, with one-line errors that say where the text went wrong.

#include <string>
#include <string_view>

#include "engine/data/Reflect.h"

namespace hf {

/// Parses JSON text; on failure returns false with `problem` as "line L, column C: not valid JSON (...)".
bool ParseJsonText(std::string_view text, Json& out, std::string& problem);
/// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);
/// Reads and parses a file; on failure `error` is "<path>: cannot open the file" or
/// "<path>: line L, column C: not valid JSON (...)".
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

}  // namespace hf
