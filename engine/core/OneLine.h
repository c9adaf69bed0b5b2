#pragma once
// Outside text inside a one-line error. A name read from a file or a store may hold a
// newline or another control character; printed as it is, one fault would read as two
// lines (or move the cursor). Where error lines leave (the log, a load's error list, a
// validation report) and wherever outside text is quoted, it goes through these.
//
//   Quoted("wood\n2")           ->  "wood\n2"    (the quotes included, \n as two characters)
//   EscapeControls("a\tb")      ->  a\tb
//   FoldLines("head\n  detail") ->  head; detail

#include <string>
#include <string_view>

namespace hf {

/// True when `text` holds a character that EscapeControls writes as an escape.
bool HoldsControls(std::string_view text);
/// `text` with every control character written as an escape: \n, \r, \t, else \xNN for
/// the ASCII ones and DEL, \u0085-style for C1 controls and the Unicode line and paragraph
/// separators. Everything else (backslashes, quotes, other UTF-8) is kept, so applying it
/// twice gives the same text as applying it once.
std::string EscapeControls(std::string_view text);
/// `text` in double quotes, its control characters escaped.
std::string Quoted(std::string_view text);
/// A report of several lines (a library's) as one: each line trimmed, blank ones dropped,
/// the rest joined by "; ", then control characters escaped.
std::string FoldLines(std::string_view text);

}  // namespace hf
