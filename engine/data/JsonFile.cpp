/*
 * Loads JSON in stages: ReadTextFile brings in the bytes, JsonDepthWithinLimit scans them for
 * nesting, and only then does Json::parse build the value. ReadJsonFile joins the stages and puts
 * the path in front of the message from ParseJsonText. Parser exceptions end in ParseJsonText and
 * come out as false plus a message.
 */
#include "engine/data/JsonFile.h"

#include <algorithm>
#include <cstdio>

namespace hf {

bool JsonDepthWithinLimit(std::string_view text, int& line, int& column, size_t& byte) {
  int depth = 0;
  bool inString = false, escaped = false;
  line = 1;
  column = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        byte = i;
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return true;
}

bool ParseJsonText(std::string_view text, Json& out, std::string& problem) {
  int line = 0, column = 0;
  size_t byte = 0;
  if (!JsonDepthWithinLimit(text, line, column, byte)) {
    problem = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nested deeper than " +
              std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // A parse that throws never reaches the assignment, so out keeps its old value on bad text.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    // Count lines ourselves: the library's own message carries its internal prefix.
    size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    int line = 1, column = 1;
    // The library counts e.byte from 1, so at is the 0-based offset of the offending character,
    // capped at the end of the text.
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    // Keeps what follows "column N: " in the library's message, or the whole message if that
    // pattern is not found.
    std::string what = e.what();
    size_t col = what.find("column ");
    size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
    std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
    if (text.empty()) detail = "the file is empty";
    problem =
        "line " + std::to_string(line) + ", column " + std::to_string(column) + ": not valid JSON (" + detail + ")";
    return false;
  } catch (const std::exception& e) {
    // Exceptions that carry no byte position end here, such as a number too large for a double
    // (1e999).
    problem = std::string("not valid JSON (") + e.what() + ")";
    return false;
  }
}

bool ReadTextFile(const std::string& path, std::string& out) {
  // One read into a buffer of the file's size: a level's meshes and scenes are
  // megabytes, and a string stream copied them twice, growing as it went.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0) out.resize(static_cast<size_t>(size));
    std::rewind(f);
  }
  size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
  // Cuts off the zero filler from resize when fread delivered fewer bytes than the measured size.
  out.resize(got);
  // Whatever is left (a file that grew, or one whose size cannot be told).
  char more[4096];
  for (size_t n; (n = std::fread(more, 1, sizeof more, f)) > 0;) out.append(more, n);
  // The error flag belongs to the open stream, so it has to be read before fclose.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::string text, problem;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot open the file";
    return false;
  }
  if (!ParseJsonText(text, out, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace hf
