/*
 * Turns text into a single printable line. ControlAt recognises a control character and its byte
 * length, and AppendEscape writes the matching escape; EscapeControls walks the text with both,
 * copying other bytes unchanged. FoldLines first joins the trimmed lines, then escapes whatever
 * controls remain inside them.
 */
#include "engine/core/OneLine.h"

#include <cstdio>

namespace hf {

namespace {

// Length of the control character that starts text[i] (0 when there is none): one byte
// for C0 and DEL, two for a C1 control (U+0080..U+009F), three for U+2028 and U+2029.
size_t ControlAt(std::string_view text, size_t i) {
  // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test, so
  // UTF-8 text would be escaped.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  if (c < 0x20 || c == 0x7f) return 1;
  if (c == 0xc2 && i + 1 < text.size() && b(i + 1) >= 0x80 && b(i + 1) <= 0x9f) return 2;
  if (c == 0xe2 && i + 2 < text.size() && b(i + 1) == 0x80 && (b(i + 2) == 0xa8 || b(i + 2) == 0xa9)) return 3;
  return 0;
}

void AppendEscape(std::string& out, std::string_view text, size_t i, size_t n) {
  char buf[8];
  const auto c = static_cast<unsigned char>(text[i]);
  if (n == 1) {
    switch (c) {
      case '\n': out += "\\n"; return;
      case '\r': out += "\\r"; return;
      case '\t': out += "\\t"; return;
      default: std::snprintf(buf, sizeof buf, "\\x%02x", c); break;
    }
  } else if (n == 2) {
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
  } else {
    std::snprintf(buf, sizeof buf, "\\u%04x", 0x2000 + (static_cast<unsigned char>(text[i + 2]) & 0x3f));
  }
  out += buf;
}

}  // namespace

bool HoldsControls(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (ControlAt(text, i)) return true;
  return false;
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (size_t n = ControlAt(text, i)) {
      AppendEscape(out, text, i, n);
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string Quoted(std::string_view text) { return "\"" + EscapeControls(text) + "\""; }

std::string FoldLines(std::string_view text) {
  std::string joined;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    // Removes one break character at a time; "\r\n" therefore yields an extra empty line, which is
    // skipped below.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    if (!joined.empty()) joined += "; ";
    joined += line;
  }
  return EscapeControls(joined);
}

}  // namespace hf
