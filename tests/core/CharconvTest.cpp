/*
 * Tests the portable float reader and writer, which follow the conventions of std::from_chars and
 * std::to_chars: a pointer to where they stopped and an error code. Tables of texts and values
 * cover each direction by itself, then a round trip feeds the writer's output to the reader.
 * Separate tests cover a number out of range, an end given in mid-number and a buffer too short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Charconv.h"

using namespace hf;

namespace {

struct ReadCase {
  const char* name;
  const char* text;
  // Counts the characters taken, not the length of the text: "7e+x" gives 1, since an exponent
  // without digits is left unread. Zero can mean refusal because an accepted text takes at least
  // one character.
  size_t consumed;  // 0: refused
  float value;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PortableFloatRead : public testing::TestWithParam<ReadCase> {};

// The portable reader must take exactly what std::from_chars takes: a mesh line
// that one build reads and the other refuses would load differently in the browser.
TEST_P(PortableFloatRead, TakesWhatTheStandardFormTakes) {
  const ReadCase& c = GetParam();
  // A value no case expects, so a reader that wrongly writes on refusal, or forgets to write on
  // success, is noticed.
  float v = -12345;
  auto r = detail::PortableFloatFromChars(c.text, c.text + std::strlen(c.text), v);
  if (c.consumed == 0) {
    EXPECT_EQ(r.ec, std::errc::invalid_argument);
    EXPECT_EQ(r.ptr, c.text);
    EXPECT_EQ(v, -12345) << "a refused text must leave the value alone";
    return;
  }
  ASSERT_EQ(r.ec, std::errc());
  EXPECT_EQ(static_cast<size_t>(r.ptr - c.text), c.consumed);
  // NaN is unequal even to itself, so it cannot be compared with EXPECT_EQ.
  if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(v));
  else EXPECT_EQ(v, c.value);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Texts, PortableFloatRead,
    testing::Values(ReadCase{"Integer", "42", 2, 42}, ReadCase{"Negative", "-0.5", 4, -0.5f},
                    ReadCase{"LeadingDot", ".25", 3, 0.25f}, ReadCase{"TrailingDot", "3.", 2, 3},
                    ReadCase{"Exponent", "1.5e3", 5, 1500}, ReadCase{"NegativeExponent", "25E-1", 5, 2.5f},
                    ReadCase{"ExponentWithoutDigitsStopsBeforeIt", "7e", 1, 7},
                    ReadCase{"ExponentSignWithoutDigitsStopsBeforeIt", "7e+x", 1, 7},
                    ReadCase{"StopsAtABlank", "1.25 2", 4, 1.25f}, ReadCase{"StopsAtASlash", "3/4", 1, 3},
                    ReadCase{"HexStopsAfterTheZero", "0x10", 1, 0}, ReadCase{"Infinity", "-inf", 4, -kInf},
                    ReadCase{"InfinitySpelledOut", "Infinity", 8, kInf}, ReadCase{"NotANumber", "nan", 3, kNan},
                    ReadCase{"LeadingBlankRefused", " 1", 0, 0}, ReadCase{"LeadingPlusRefused", "+1", 0, 0},
                    ReadCase{"LoneDotRefused", ".", 0, 0}, ReadCase{"LoneMinusRefused", "-", 0, 0},
                    ReadCase{"WordRefused", "x1", 0, 0}, ReadCase{"EmptyRefused", "", 0, 0}),
    [](const testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

// The text is well formed but beyond the largest float, about 3.4e38, so the error differs from
// that for a refused text.
TEST(PortableFloatRead, OutOfRangeLeavesTheValueAlone) {
  const char* text = "1e60";
  float v = 3;
  auto r = detail::PortableFloatFromChars(text, text + 4, v);
  EXPECT_EQ(r.ec, std::errc::result_out_of_range);
  EXPECT_EQ(v, 3);
}

TEST(PortableFloatRead, ReadsOnlyUpToTheEndGiven) {
  const char* text = "12345";
  float v = 0;
  // The end lies after "12" although more digits follow; reading on to the terminator would give
  // 12345.
  auto r = detail::PortableFloatFromChars(text, text + 2, v);
  EXPECT_EQ(r.ptr, text + 2);
  EXPECT_EQ(v, 12);
}

struct WriteCase {
  const char* name;
  float value;
  const char* text;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class PortableFloatWrite : public testing::TestWithParam<WriteCase> {};

// Saved records and the desktop's text must not grow longer digits in the browser.
TEST_P(PortableFloatWrite, WritesTheShortestTextThatReadsBack) {
  const WriteCase& c = GetParam();
  char buf[64];
  auto r = detail::PortableFloatToChars(buf, buf + sizeof buf, c.value);
  ASSERT_EQ(r.ec, std::errc());
  // The text is not null-terminated, so its end comes from the returned pointer.
  EXPECT_EQ(std::string(buf, r.ptr), c.text);
}

// Floats near 5592405 are half a unit apart, so a third of 16777216, to which 16777217 rounds as a
// float, is stored as 5592405.5 and written just so. Exponents have at least two digits, hence
// "1e-07".
INSTANTIATE_TEST_SUITE_P(
    Values, PortableFloatWrite,
    testing::Values(WriteCase{"Tenth", 0.1f, "0.1"}, WriteCase{"Whole", 3, "3"}, WriteCase{"Negative", -2.5f, "-2.5"},
                    WriteCase{"NeedsNineDigits", 16777217.0f / 3, "5592405.5"},
                    WriteCase{"ThirdNeedsAllItsDigits", 1.0f / 3, "0.33333334"},
                    WriteCase{"Tiny", 1e-7f, "1e-07"}, WriteCase{"Infinite", kInf, "inf"}),
    [](const testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.name); });

TEST(PortableFloatWrite, EveryTextReadsBackExactly) {
  // Includes the largest float and the smallest denormal, the two ends of the positive range,
  // where a digit too few or a rounding slip would show.
  float values[] = {0.1f, 1.0f / 3, 123456.789f, -9.87654e-12f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), 0.0f};
  for (float v : values) {
    char buf[64];
    auto r = detail::PortableFloatToChars(buf, buf + sizeof buf, v);
    ASSERT_EQ(r.ec, std::errc());
    float back = 0;
    auto rr = detail::PortableFloatFromChars(buf, r.ptr, back);
    // The reader must take the whole text; stopping early could hide a part it does not
    // understand.
    EXPECT_EQ(rr.ptr, r.ptr) << std::string(buf, r.ptr);
    // Compared exactly, without a tolerance, since a saved value must come back as the same float.
    EXPECT_EQ(back, v) << std::string(buf, r.ptr);
  }
}

TEST(PortableFloatWrite, RefusesABufferTooShort) {
  char buf[3];
  // "0.125" needs five characters and the buffer holds three, so the writer has to report the lack
  // of room.
  auto r = detail::PortableFloatToChars(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
