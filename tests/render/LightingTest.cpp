/*
 * Checks the arithmetic behind lighting without drawing anything: the sRGB curve, how a material's
 * look decides its drawing, the fit of a shadow map around a room, and the order of blended
 * surfaces. Tables hold the inputs and expected results, and the ShadowViewTest cases run once for
 * each light direction against one fixed room. Most shadow checks go through OnMap, which uses the
 * fitted matrix to find where a world point lands, so they judge the view by its effect and leave
 * its construction free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Lighting.h"
#include "support/Cases.h"

using namespace hf;

namespace {

// ------------------------------------------------------------------ colour space

TEST(SrgbCurve, KnownPointsOfTheCurve) {
  struct Case {
    const char* name;
    float srgb, linear;
  };
  // Each pair is tried in both directions. Up to 0.04045 the curve is a straight line, a division
  // by 12.92, which gives 0.0031308 at its end; beyond that it is a power curve. The joint is
  // listed because both pieces have to agree there.
  const Case cases[] = {
      {"black", 0, 0},
      {"white", 1, 1},
      {"middle grey", 0.5f, 0.214041f},
      {"end of the straight toe", 0.04045f, 0.0031308f},
      {"inside the toe", 0.02f, 0.02f / 12.92f},
      {"a warm light's blue", 224 / 255.0f, 0.745404f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SrgbToLinear(c.srgb), c.linear, 2e-5f);
    EXPECT_NEAR(LinearToSrgb(c.linear), c.srgb, 2e-5f);
  }
}

TEST(SrgbCurve, EveryEightBitValueComesBackUnchanged) {
  // A flat colour goes in as sRGB and out as sRGB: it must land on the byte it started as.
  for (int v = 0; v < 256; ++v) {
    float there = SrgbToLinear(static_cast<float>(v) / 255.0f);
    // Rounds to the nearest byte, since a plain cast would turn 99.9999 into 99 and blame the
    // curve for float rounding.
    int back = static_cast<int>(std::lround(LinearToSrgb(there) * 255.0f));
    EXPECT_EQ(back, v) << "byte " << v;
  }
}

TEST(SrgbCurve, ColoursConvertTheirChannelsButKeepAlpha) {
  Color glass{0.5f, 1.0f, 0.0f, 0.4f};
  Color linear = SrgbToLinear(glass);
  EXPECT_NEAR(linear.r, 0.214041f, 2e-5f);
  EXPECT_FLOAT_EQ(linear.g, 1.0f);
  EXPECT_FLOAT_EQ(linear.b, 0.0f);
  EXPECT_FLOAT_EQ(linear.a, 0.4f) << "alpha is coverage, not light";
  EXPECT_FLOAT_EQ(LinearToSrgb(linear).a, 0.4f);
  // Light brighter than white (a lit highlight) stays white rather than wrapping.
  EXPECT_FLOAT_EQ(LinearToSrgb(3.0f), 1.0f);
  // Values below black are held at 0 in the same way.
  EXPECT_FLOAT_EQ(SrgbToLinear(-0.5f), 0.0f);
}

// ------------------------------------------------------------------ looks

TEST(SurfaceLooks, EachMaterialLookIsDrawnItsWay) {
  struct Case {
    const char* name;
    MaterialLook look;
    float alpha;
    bool lit, blended, shadowed;
  };
  // In these rows Lit and Unlit blend once alpha drops below 1, while Transparent blends even at
  // full alpha. Only the surface that is both lit and unblended is shadowed, so the glass is lit
  // without being shadowed.
  const Case cases[] = {
      {"lit opaque furniture", MaterialLook::Lit, 1, true, false, true},
      {"lit see-through glass", MaterialLook::Lit, 0.35f, true, true, false},
      {"unlit opaque picture", MaterialLook::Unlit, 1, false, false, false},
      {"unlit with alpha", MaterialLook::Unlit, 0.5f, false, true, false},
      {"transparent glow", MaterialLook::Transparent, 0.6f, false, true, false},
      {"transparent at full alpha", MaterialLook::Transparent, 1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Material::Create({1, 1, 1, c.alpha}, c.look);
    SurfaceLook s = LookOf(*m);
    EXPECT_EQ(s.lit, c.lit);
    EXPECT_EQ(s.blended, c.blended);
    EXPECT_EQ(s.shadowed, c.shadowed);
  }
}

// ------------------------------------------------------------------ shadow view

// Where a world point falls on the map: x and y in texels, z as depth 0..1.
Vector3 OnMap(const ShadowView& v, Vector3 world, int size) {
  // Clip coordinates run from -1 to 1, so halving and adding a half brings them to 0..1: a clip x
  // of 0 on a 2048 map is texel 1024.
  Vector3 clip = v.viewProj.MultiplyPointProjective(world);
  return {(clip.x * 0.5f + 0.5f) * static_cast<float>(size), (clip.y * 0.5f + 0.5f) * static_cast<float>(size),
          clip.z * 0.5f + 0.5f};
}

// Gives the way the light travels, not the way to the lamp; NearerTheLightIsShallower relies on
// this when it subtracts the direction.
Vector3 SunFrom(float pitch, float yaw) { return Quaternion::Euler(pitch, yaw, 0) * Vector3::Forward(); }

// The name comes from the base, which is filled first, so it precedes the direction in the braces
// of the list below.
struct LightCase : hftest::Case {
  Vector3 direction;
};


class ShadowViewTest : public testing::TestWithParam<LightCase> {};

const Vector3 kRoomLo{-4.2f, 0, -4.2f}, kRoomHi{4.2f, 4.5f, 4.2f};
constexpr int kMap = 2048;

TEST_P(ShadowViewTest, HoldsTheWholeRoom) {
  ShadowView v = FitShadowView(GetParam().direction, kRoomLo, kRoomHi, kMap);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the high or low bound for x, y and z: i = 5 takes high x, low y and
    // high z.
    Vector3 corner{(i & 1) ? kRoomHi.x : kRoomLo.x, (i & 2) ? kRoomHi.y : kRoomLo.y, (i & 4) ? kRoomHi.z : kRoomLo.z};
    Vector3 p = OnMap(v, corner, kMap);
    SCOPED_TRACE("corner " + std::to_string(i));
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, kMap);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, kMap);
    // Strict bounds, so that no corner lies on the near or far plane itself.
    EXPECT_GT(p.z, 0);
    EXPECT_LT(p.z, 1);
  }
  EXPECT_GT(v.texelWorld, 0);
  // The room's full diagonal is about 12.7, and 12.7 / 2048 is 0.0062, so the bound still leaves
  // the fit some margin around the room.
  EXPECT_LT(v.texelWorld, 0.01f) << "a 2048 map over an 8 m room has texels under a centimetre";
}

TEST_P(ShadowViewTest, NearerTheLightIsShallower) {
  // What the light meets first must have the smaller depth, or shadows fall on the wrong side.
  ShadowView v = FitShadowView(GetParam().direction, kRoomLo, kRoomHi, kMap);
  Vector3 floor{0.5f, 0, 0.5f};
  // Normalized because one listed direction has length 5; the point is then 2 units nearer the
  // light in every case.
  Vector3 towardLight = floor - GetParam().direction.Normalized() * 2;
  EXPECT_LT(OnMap(v, towardLight, kMap).z, OnMap(v, floor, kMap).z);
}

TEST_P(ShadowViewTest, StaysStillWhileAPropMovesInsideTheRoom) {
  // The caster box grows by a few centimetres as a prop is carried near a wall: the map
  // must not move, or every shadow edge would crawl while it happens.
  ShadowView before = FitShadowView(GetParam().direction, kRoomLo, kRoomHi, kMap);
  for (float grow : {0.01f, 0.03f, 0.04f}) {
    // Growing one side by 0.04 also moves the box's centre by 0.02, so the fit has to absorb a
    // change of size and of centre to return the same matrix.
    ShadowView after = FitShadowView(GetParam().direction, kRoomLo - Vector3{grow, 0, 0}, kRoomHi + Vector3{0, 0, grow}, kMap);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(after.viewProj.m[c][r], before.viewProj.m[c][r]) << "grown by " << grow;
  }
}

TEST_P(ShadowViewTest, TexelGridStaysFixedInTheWorldWhenTheRoomShifts) {
  // A box of the same size elsewhere (the hand walks out of the room and back) may move
  // the view, but only by whole texels: a point keeps its place inside its texel.
  const Vector3 point{1.234f, 0.5f, -2.345f};
  ShadowView a = FitShadowView(GetParam().direction, kRoomLo, kRoomHi, kMap);
  Vector3 pa = OnMap(a, point, kMap);
  for (float shift : {0.25f, 0.5f, 1.75f}) {
    Vector3 d{shift, 0, -shift};
    ShadowView b = FitShadowView(GetParam().direction, kRoomLo + d, kRoomHi + d, kMap);
    Vector3 pb = OnMap(b, point, kMap);
    float dx = pb.x - pa.x, dy = pb.y - pa.y;
    // Any whole number of texels passes: a move of 40.01 is fine, 40.5 is not. The 0.02 allows for
    // float error.
    EXPECT_NEAR(dx, std::round(dx), 0.02f) << "shift " << shift;
    EXPECT_NEAR(dy, std::round(dy), 0.02f) << "shift " << shift;
  }
}

// The two steep cases matter because a view that takes y as its up direction loses its sideways
// axis when the light runs along y.
INSTANTIATE_TEST_SUITE_P(Lights, ShadowViewTest,
                         testing::Values(LightCase{"RoomSun", SunFrom(52, 120)}, LightCase{"StraightDown", {0, -1, 0}},
                                         LightCase{"LowEvening", SunFrom(12, -40)},
                                         LightCase{"AlmostStraightDown", {0.001f, -1, 0.002f}},
                                         LightCase{"NotUnitLength", {0, -3, 4}}),
                         [](const testing::TestParamInfo<LightCase>& i) { return std::string(i.param.name); });

TEST(ShadowView, ADegenerateBoxOrDirectionStillGivesAUsableView) {
  struct Case {
    const char* name;
    Vector3 direction, lo, hi;
  };
  // Each row takes away something a fit would divide by or rely on: the box's size, the order of
  // its corners, or a direction that can be normalized.
  const Case cases[] = {
      {"a single point", {0, -1, 0}, {1, 1, 1}, {1, 1, 1}},
      {"corners given the wrong way round", {0.3f, -1, 0.2f}, kRoomHi, kRoomLo},
      {"no direction at all", {0, 0, 0}, kRoomLo, kRoomHi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowView v = FitShadowView(c.direction, c.lo, c.hi, 1024);
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(v.viewProj.m[col][row]));
    // The midpoint is the same whichever corner comes first, so it serves the swapped row too.
    Vector3 mid = (c.lo + c.hi) * 0.5f;
    Vector3 p = OnMap(v, mid, 1024);
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 1024);
    EXPECT_GT(p.z, 0);
    EXPECT_LT(p.z, 1);
  }
}

// ------------------------------------------------------------------ blended order

TEST(FarToNear, FartherSurfacesAreDrawnFirst) {
  struct Case {
    const char* name;
    std::vector<Vector3> centres;
    Vector3 eye;
    // Holds indices into centres, the farthest first, not the points themselves.
    std::vector<size_t> order;
  };
  // In the third row the distances are 1, 1, 1 and 3, so index 3 leads and 0, 1, 2 follow as
  // given. That takes a stable sort; otherwise equally distant blended surfaces could change
  // places and look different.
  const Case cases[] = {
      {"three in a row", {{0, 0, 1}, {0, 0, 3}, {0, 0, 2}}, {0, 0, 0}, {1, 2, 0}},
      {"eye on the other side", {{0, 0, 1}, {0, 0, 3}, {0, 0, 2}}, {0, 0, 5}, {0, 2, 1}},
      {"equal distances keep their order", {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 3}}, {0, 0, 0}, {3, 0, 1, 2}},
      {"nothing to draw", {}, {0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FarToNear(c.centres, c.eye), c.order);
  }
}

}  // namespace
