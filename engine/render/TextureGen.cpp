// Textures made from their names ("gen:checker:#aaaaaa:#555555:8@64"); the
// syntax is described in Texture.h.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/Texture.h"

namespace hf {

namespace {

// Empty fields are kept, so "a::b" gives three parts and an empty string gives one; the result
// therefore has at least one element. The parts are views into `s` and are valid only as long as
// its characters are.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

// The whole text must be a number in 1..max. "8px" fails because parsing stops before the end,
// though `out` has been set to 8 by then, so callers must not use it after a failure.
bool ParsePositive(std::string_view s, int& out, int max) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0 && out <= max;
}

// A fixed integer hash: the same name gives the same pixels on every machine.
uint32_t Hash(uint32_t seed, int x, int y) {
  // Unsigned arithmetic wraps by definition, which keeps the result the same everywhere; signed
  // overflow would be undefined.
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A fixed pseudo-random value in 0..1 for a lattice point. Adding cells before the second
// remainder handles negatives: with 8 cells, -1 becomes 7 and 8 becomes 0.
float Lattice(uint32_t seed, int x, int y, int cells) {
  x = ((x % cells) + cells) % cells;  // wraps, so the texture tiles
  y = ((y % cells) + cells) % cells;
  // 24 bits are as many as a float holds exactly, so the division starts from exact values.
  return static_cast<float>(Hash(seed, x, y) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(uint32_t seed, float u, float v, int cells) {
  float fx = u * cells, fy = v * cells;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  // Smooths the weight so that its slope is zero at both ends and no creases show along the
  // lattice lines: 0.25 becomes 0.0625 * 2.5 = 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Blends along x on the lower and upper lattice lines, then between the two results along y.
  float a = Mathf::LerpUnclamped(Lattice(seed, x0, y0, cells), Lattice(seed, x0 + 1, y0, cells), tx);
  float b = Mathf::LerpUnclamped(Lattice(seed, x0, y0 + 1, cells), Lattice(seed, x0 + 1, y0 + 1, cells), tx);
  return Mathf::LerpUnclamped(a, b, ty);
}

// lround(Clamp01(v) * 255) without the library call: the float product plus a half
// is exact in double, so truncating it rounds halves up just as lround does.
uint8_t ToByte(float v) {
  float s = Mathf::Clamp01(v) * 255.0f;
  return s >= 0 ? static_cast<uint8_t>(static_cast<int>(static_cast<double>(s) + 0.5)) : uint8_t{0};
}

struct Rgba {
  uint8_t c[4];
};
Rgba Bytes(Color c) { return {{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}}; }

// Pixel centres in texture coordinates, as the pattern functions take them.
std::vector<float> Centres(int n) {
  std::vector<float> out(static_cast<size_t>(n));
  // For n = 4 this gives 0.125, 0.375, 0.625 and 0.875. Values stay strictly between 0 and 1, so
  // multiplying by a cell count and truncating gives an index from 0 to cells - 1.
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = (i + 0.5f) / n;
  return out;
}

// Writes the pixels straight into the texture: a level's first load makes dozens of
// these, each up to 256 x 256. `pixelAt(x, y)` gives the bytes of one pixel.
template <class F>
std::shared_ptr<Texture> Fill(int w, int h, F pixelAt) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // The buffer is sized once; the loop below then walks it in storage order, bottom row first,
  // with p moving 4 bytes per pixel.
  t->pixels.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* p = t->pixels.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      Rgba c = pixelAt(x, y);
      p[0] = c.c[0], p[1] = c.c[1], p[2] = c.c[2], p[3] = c.c[3];
    }
  t->MarkChanged();
  return t;
}

// The value noise above, for a whole texture: the lattice values and the weights
// along each row and column are worked out once (the same arithmetic, so the same
// pixels). Lattices of more than 512 cells a side hash per pixel as before.
class NoiseGrid {
 public:
  // Keeps references to `us` and `vs`, not copies, so both vectors must outlive the grid.
  NoiseGrid(uint32_t seed, int cells, const std::vector<float>& us, const std::vector<float>& vs)
      : seed_(seed), cells_(cells), table_(cells <= 512), us_(us), vs_(vs) {
    if (!table_) return;
    // The cap of 512 cells a side limits this table to 512 * 512 floats, 1 MB. It is filled before
    // any lookup and not changed afterwards.
    lattice_.resize(static_cast<size_t>(cells) * cells);
    for (int y = 0; y < cells; ++y)
      for (int x = 0; x < cells; ++x) lattice_[static_cast<size_t>(y) * cells + x] = Lattice(seed, x, y, cells);
    Axis(us, xs_);
    Axis(vs, ys_);
  }
  // x and y are pixel indices into the centre lists, not coordinates. Both branches must do the
  // same arithmetic in the same order, or the pixels would change with the path taken.
  float At(int x, int y) const {
    if (!table_) return ValueNoise(seed_, us_[static_cast<size_t>(x)], vs_[static_cast<size_t>(y)], cells_);
    const Step& sx = xs_[static_cast<size_t>(x)];
    const Step& sy = ys_[static_cast<size_t>(y)];
    float a = Mathf::LerpUnclamped(L(sx.i0, sy.i0), L(sx.i1, sy.i0), sx.t);
    float b = Mathf::LerpUnclamped(L(sx.i0, sy.i1), L(sx.i1, sy.i1), sx.t);
    return Mathf::LerpUnclamped(a, b, sy.t);
  }

 private:
  struct Step {
    int i0, i1;  // lattice lines on either side (unwrapped, as ValueNoise has them)
    float t;     // smoothed weight of the second
  };
  void Axis(const std::vector<float>& at, std::vector<Step>& out) const {
    out.resize(at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      float f = at[i] * cells_;
      int i0 = static_cast<int>(std::floor(f));
      float t = f - i0;
      out[i] = {i0, i0 + 1, t * t * (3 - 2 * t)};
    }
  }
  // The wrap is needed in the last cell, where i1 equals cells_ and has to read column or row 0.
  float L(int x, int y) const {
    x = ((x % cells_) + cells_) % cells_;
    y = ((y % cells_) + cells_) % cells_;
    return lattice_[static_cast<size_t>(y) * cells_ + x];
  }
  uint32_t seed_;
  int cells_;
  // When false, lattice_, xs_ and ys_ stay empty and must not be read.
  bool table_;
  const std::vector<float>& us_;
  const std::vector<float>& vs_;
  std::vector<float> lattice_;
  std::vector<Step> xs_, ys_;
};

// A white rounded square for sliced drawing: the shape's edge lies `soft` + 1 pixels inside the
// texture's edge (so even a turned panel gets a smooth rim), its corners have radius `radius`, and
// with `soft` its alpha fades over 2 * `soft` pixels across the edge (a shadow). Everything farther
// in than the slice border is opaque and straight, so the middle stretches without showing. With
// `ring` above 0 only a band that wide inside the edge is opaque (an outline).
std::shared_ptr<Texture> RoundedSquare(int radius, int soft, int ring, int side) {
  const int border = radius + 2 * soft + 1;
  side = std::max(side, 2 * border + 2);
  const float pad = static_cast<float>(soft + 1), r = static_cast<float>(radius), half = side * 0.5f;
  auto t = Fill(side, side, [&](int x, int y) {
    // Signed distance from the shape's edge, negative inside.
    float qx = std::fabs(x + 0.5f - half) - (half - pad - r), qy = std::fabs(y + 0.5f - half) - (half - pad - r);
    float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
    float u = soft > 0 ? Mathf::Clamp01((d + soft) / (2.0f * soft)) : 0;
    float a = soft > 0 ? 1 - u * u * (3 - 2 * u) : Mathf::Clamp01(0.5f - d);
    if (ring > 0) a *= Mathf::Clamp01(0.5f + d + static_cast<float>(ring));
    return Rgba{{255, 255, 255, ToByte(a)}};
  });
  t->wrap = TextureWrap::Clamp;
  t->sliceBorder = border;
  return t;
}

}  // namespace

std::shared_ptr<Texture> GenerateTexture(std::string_view name, std::string& error) {
  if (name.substr(0, 4) != "gen:") {
    error = "a generated texture's name starts with \"gen:\"";
    return nullptr;
  }
  std::string_view body = name.substr(4);
  int w = 0, h = 0;
  if (size_t at = body.find('@'); at != std::string_view::npos) {
    std::string_view size = body.substr(at + 1);
    body = body.substr(0, at);
    size_t x = size.find('x');
    if (x == std::string_view::npos ? !ParsePositive(size, w, 8192)
                                    : !(ParsePositive(size.substr(0, x), w, 8192) &&
                                        ParsePositive(size.substr(x + 1), h, 8192))) {
      error = "bad size \"" + std::string(size) + "\" (expected N or WxH, 1 to 8192)";
      return nullptr;
    }
    if (h == 0) h = w;
  }
  auto parts = Split(body, ':');
  std::string_view kind = parts[0];
  auto colour = [&](size_t i, Color& c) {
    if (i < parts.size() && ParseHexColor(parts[i], c)) return true;
    error = i < parts.size() ? "expected a colour \"#RRGGBB\", found \"" + std::string(parts[i]) + "\""
                             : "missing colour " + std::to_string(i);
    return false;
  };
  auto count = [&](size_t i, int& n, const char* what) {
    if (i < parts.size() && ParsePositive(parts[i], n, 1 << 20)) return true;
    error = std::string("expected ") + what + " (a whole number above 0)" +
            (i < parts.size() ? ", found \"" + std::string(parts[i]) + "\"" : "");
    return false;
  };
  auto arity = [&](size_t lo, size_t hi, const char* form) {
    if (parts.size() >= lo && parts.size() <= hi) return true;
    error = std::string("expected ") + form;
    return false;
  };
  Color a, b;
  if (kind == "solid") {
    if (!arity(2, 2, "gen:solid:#RRGGBB") || !colour(1, a)) return nullptr;
    Rgba pa = Bytes(a);
    return Fill(w ? w : 4, h ? h : 4, [&](int, int) { return pa; });
  }
  if (kind == "round") {
    int radius = 0, soft = 0;
    if (!arity(2, 3, "gen:round:RADIUS[:SOFTNESS]") || !count(1, radius, "RADIUS")) return nullptr;
    if (parts.size() == 3 && parts[2] != "0" && !count(2, soft, "SOFTNESS")) return nullptr;
    return RoundedSquare(radius, soft, 0, w);
  }
  if (kind == "ring") {
    int radius = 0, width = 0;
    if (!arity(3, 3, "gen:ring:RADIUS:WIDTH") || !count(1, radius, "RADIUS") || !count(2, width, "WIDTH"))
      return nullptr;
    return RoundedSquare(radius, 0, width, w);
  }
  if (w == 0) w = h = 256;
  if (kind == "checker") {
    int cells = 0;
    if (!arity(4, 4, "gen:checker:#A:#B:CELLS") || !colour(1, a) || !colour(2, b) || !count(3, cells, "CELLS"))
      return nullptr;
    Rgba pa = Bytes(a), pb = Bytes(b);
    auto us = Centres(w), vs = Centres(h);
    return Fill(w, h, [&](int x, int y) {
      int cx = static_cast<int>(us[size_t(x)] * cells), cy = static_cast<int>(vs[size_t(y)] * cells);
      return ((cx + cy) % 2 == 0) ? pa : pb;
    });
  }
  if (kind == "stripes") {
    int n = 0;
    if (!arity(4, 5, "gen:stripes:#A:#B:COUNT[:v|h]") || !colour(1, a) || !colour(2, b) || !count(3, n, "COUNT"))
      return nullptr;
    bool across = true;
    if (parts.size() == 5) {
      if (parts[4] != "v" && parts[4] != "h") {
        error = "stripe direction is v or h, found \"" + std::string(parts[4]) + "\"";
        return nullptr;
      }
      across = parts[4] == "v";
    }
    Rgba pa = Bytes(a), pb = Bytes(b);
    auto us = Centres(w), vs = Centres(h);
    return Fill(w, h, [&](int x, int y) {
      return static_cast<int>((across ? us[size_t(x)] : vs[size_t(y)]) * n) % 2 == 0 ? pa : pb;
    });
  }
  if (kind == "noise") {
    int cells = 0, seed = 0;
    if (!arity(5, 5, "gen:noise:#A:#B:CELLS:SEED") || !colour(1, a) || !colour(2, b) ||
        !count(3, cells, "CELLS"))
      return nullptr;
    auto r = std::from_chars(parts[4].data(), parts[4].data() + parts[4].size(), seed);
    if (r.ec != std::errc() || r.ptr != parts[4].data() + parts[4].size()) {
      error = "expected SEED (a whole number), found \"" + std::string(parts[4]) + "\"";
      return nullptr;
    }
    uint32_t s = static_cast<uint32_t>(seed);
    auto us = Centres(w), vs = Centres(h);
    NoiseGrid coarse(s, cells, us, vs), fine(s + 1, cells * 2, us, vs);
    return Fill(w, h, [&](int x, int y) {
      float n = (coarse.At(x, y) * 2 + fine.At(x, y)) / 3;
      return Bytes(Color::Lerp(a, b, n));
    });
  }
  error = "unknown kind \"" + std::string(kind) + "\" (solid, checker, stripes, noise, round, ring)";
  return nullptr;
}

}  // namespace hf
