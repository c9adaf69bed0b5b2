/*
 * Reads, writes, samples and fills RGBA8 pixels, parses hex colours, and registers the loader that
 * turns an asset name into a texture. Names with the generator prefix go to GenerateTexture(), all
 * others to the image file loader. Resize() bumps the version itself, while SetPixel() leaves that
 * to its caller.
 */
#include "engine/render/Texture.h"

#include <cmath>

#include "engine/core/Log.h"

namespace hf {

namespace {
// lround(Clamp01(v) * 255) without the library call: the float product plus a half
// is exact in double, so truncating it rounds halves up just as lround does.
uint8_t ToByte(float v) {
  float s = Mathf::Clamp01(v) * 255.0f;
  // 0.5 gives 127.5, which becomes 128. The comparison is false for NaN, so a NaN that reaches it
  // becomes 0 instead of going through an undefined conversion to int.
  return s >= 0 ? static_cast<uint8_t>(static_cast<int>(static_cast<double>(s) + 0.5)) : uint8_t{0};
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The initializer runs during static initialization and registers the loader as a side effect; the
// bool itself carries no information.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<Texture>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    if (StartsWith(name, "gen:")) {
      auto t = GenerateTexture(name, error);
      if (!t) error = "texture \"" + name + "\": " + error;
      return t;
    }
    return LoadImageFile(Assets::PathOf(name), error);
  });
  return true;
}();
}  // namespace

Color Texture::GetPixel(int x, int y) const {
  // Pixels never allocated (a render texture nobody drew into) read as cleared.
  if (x < 0 || y < 0 || x >= width || y >= height || !HasPixels()) return Color::Clear();
  // Widening y before multiplying keeps the whole offset in size_t, so a large texture cannot
  // overflow int.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Must come before the address is taken, because it may allocate the buffer.
  EnsurePixels();
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::Sample(Vector2 uv) const {
  if (width <= 0 || height <= 0) return Color::Clear();
  // Texel centres sit at (i + 0.5) / size.
  float fx = Mathf::Clamp01(uv.x) * width - 0.5f, fy = Mathf::Clamp01(uv.y) * height - 0.5f;
  // floor, not truncation: at u = 0, fx is -0.5 and x0 must be -1. Both columns then clamp to 0
  // and give the edge colour. With width 4 and u = 0.5, fx is 1.5, an even mix of columns 1 and 2.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) { return GetPixel(Mathf::Clamp(x, 0, width - 1), Mathf::Clamp(y, 0, height - 1)); };
  Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(bottom, top, ty);
}

void Texture::Resize(int w, int h, Color c) {
  // Negative sizes become 0, which leaves an empty buffer.
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.resize(static_cast<size_t>(width) * height * 4);
  uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k) pixels[i + k] = px[k];
  MarkChanged();
}

bool ParseHexColor(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form is opaque.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned b = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[1 + i * 2 + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      // The first digit of a pair is the high one: "80" gives 8 * 16 + 0 = 128.
      b = b * 16 + static_cast<unsigned>(d);
    }
    v[i] = b;
  }
  // Written only after every digit has parsed, so a failed call leaves `out` as it was.
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace hf
