#pragma once
// Locale-free float text conversions, std::from_chars / std::to_chars where the
// standard library has them for floating point, a portable form where it has not
// (libc++ 13, the browser toolchain's).

#include <charconv>
#include <system_error>

namespace hf {

/// As std::from_chars for a float in the general format: no leading blank or '+'.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out);
/// The shortest text that reads back as exactly `value`; as std::to_chars for a float.
std::to_chars_result FloatToChars(char* first, char* last, float value);

namespace detail {
// The portable forms, built everywhere so that they are tested everywhere.
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& out);
std::to_chars_result PortableFloatToChars(char* first, char* last, float value);
}  // namespace detail

}  // namespace hf
