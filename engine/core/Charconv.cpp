/*
 * Turns text into floats and floats into text, with the standard library's own conversions where
 * its feature macro announces them and with strtof and snprintf elsewhere. The portable reader
 * first measures the longest number the general format accepts and gives strtof only that slice.
 * The portable writer raises the precision until its text reads back as the same value. Both
 * report through the standard result structs, so a caller need not know which form was built.
 */
#include "engine/core/Charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hf {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
  return std::from_chars(first, last, out);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
  return detail::PortableFloatFromChars(first, last, out);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return detail::PortableFloatToChars(first, last, value);
}
#endif

namespace detail {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The length test comes first, so nothing at or past `last` is read. Setting bit 0x20 lowers ASCII
// letters, hence `word` must be given in lower case.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}
}  // namespace

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& out) {
  // Finds the longest number the general format allows, then lets strtof (which
  // also takes blanks, '+' and hexadecimal) read just that.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* end = nullptr;
  // The long word is tried before "inf"; the other way round "infinity" would stop after three
  // characters and leave "inity" unread.
  if (StartsWithNoCase(p, last, "infinity")) {
    end = p + 8;
  } else if (StartsWithNoCase(p, last, "inf")) {
    end = p + 3;
  } else if (StartsWithNoCase(p, last, "nan")) {
    end = p + 3;
    // nan(chars) takes its parenthesised part only when it closes.
    if (end < last && *end == '(') {
      const char* q = end + 1;
      while (q < last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q < last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." is not.
    bool digits = false;
    while (q < last && IsDigit(*q)) ++q, digits = true;
    if (q < last && *q == '.') {
      ++q;
      while (q < last && IsDigit(*q)) ++q, digits = true;
    }
    if (!digits) return {first, std::errc::invalid_argument};
    if (q < last && (*q == 'e' || *q == 'E')) {
      // The exponent counts only once a digit follows it, so "1.5e+x" ends after "1.5" and the
      // result points at the 'e'.
      const char* e = q + 1;
      if (e < last && (*e == '+' || *e == '-')) ++e;
      if (e < last && IsDigit(*e)) {
        while (e < last && IsDigit(*e)) ++e;
        q = e;
      }
    }
    end = q;
  }
  // The input range need not end in a zero, which strtof requires, so the slice is copied.
  std::string text(first, end);
  errno = 0;
  // ERANGE may also come with a tiny nonzero result, which is kept; only infinity and zero are
  // refused below.
  float v = std::strtof(text.c_str(), nullptr);
  // Out of range leaves `out` alone, as std::from_chars does.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
  out = v;
  return {end, std::errc()};
}

std::to_chars_result PortableFloatToChars(char* first, char* last, float value) {
  char buf[64];
  int n = 0;
  if (std::isnan(value)) {
    n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
  } else {
    // The fewest significant digits that read back as the same float (9 always do).
    for (int digits = 1; digits <= 9; ++digits) {
      // 0.1f stops at one digit, while 16777216 needs eight, since seven give 1.677722e+07.
      n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(buf, nullptr) == value) break;
    }
  }
  // Text that does not fit is refused before a byte is written. No terminating zero is added on
  // success.
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace detail

}  // namespace hf
