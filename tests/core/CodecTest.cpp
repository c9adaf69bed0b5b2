/*
 * Checks how single values cross between JSON and C++. Reads return false for bad input and leave
 * the reason in the context, and floats are written in a short form that JSON can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data/Reflect.h"

using namespace hf;

namespace {

struct IntCase {
  const char* json;
  bool ok;
  int value;
};

TEST(Codec, IntegersRejectOutOfRangeAndFractions) {
  // 2.0 is accepted because it is a whole number. 18446744073709551615 is 2^64 - 1, which would
  // turn into -1 if it were simply narrowed to an int.
  for (auto c : {IntCase{"7", true, 7}, IntCase{"-3", true, -3}, IntCase{"2.0", true, 2}, IntCase{"2.5", false, 0},
                 IntCase{"99999999999", false, 0}, IntCase{"-99999999999", false, 0}, IntCase{"1e300", false, 0},
                 IntCase{"18446744073709551615", false, 0}, IntCase{"\"4\"", false, 0}, IntCase{"true", false, 0}}) {
    ReadContext ctx;
    int v = 0;
    bool ok = FieldCodec<int>::Read(Json::parse(c.json), v, ctx);
    EXPECT_EQ(ok, c.ok) << c.json;
    if (ok) EXPECT_EQ(v, c.value) << c.json;
    else EXPECT_FALSE(ctx.error.empty()) << c.json;
  }
}

TEST(Codec, FloatsWriteShortAndStayReadable) {
  // Widened to a double, 0.1f would print as 0.10000000149011612.
  EXPECT_EQ(FloatToJson(0.1f).dump(), "0.1");
  EXPECT_EQ(FloatToJson(3.0f).dump(), "3");
  // JSON has no way to write NaN or infinity, so both become 0.
  EXPECT_EQ(FloatToJson(std::numeric_limits<float>::quiet_NaN()).dump(), "0");
  EXPECT_EQ(FloatToJson(std::numeric_limits<float>::infinity()).dump(), "0");
}

enum class Kind { Default = 0, Choose = 1 };
HF_ENUM(Kind, {"Default", Kind::Default}, {"Choose", Kind::Choose})

TEST(Codec, EnumerationsByNameOrNumber) {
  ReadContext ctx;
  Kind k = Kind::Default;
  EXPECT_TRUE(FieldCodec<Kind>::Read(Json::parse("\"Choose\""), k, ctx));
  EXPECT_EQ(k, Kind::Choose);
  EXPECT_TRUE(FieldCodec<Kind>::Read(Json::parse("0"), k, ctx));
  EXPECT_EQ(k, Kind::Default);
  EXPECT_FALSE(FieldCodec<Kind>::Read(Json::parse("\"Chose\""), k, ctx));
  EXPECT_NE(ctx.error.find("Chose"), std::string::npos);
  EXPECT_STREQ(EnumName(Kind::Choose), "Choose");
}

}  // namespace
