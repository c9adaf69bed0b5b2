// Image decoding and PNG writing on stb. Its functions are kept private to this
// file (STB_*_STATIC) so another area embedding stb cannot clash at link time.
#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO  // files are read by us; stb decodes from memory
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>


namespace hf {

namespace {
// Swaps rows in place from both ends towards the middle, for tightly packed pixels of four bytes.
// With height 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
void FlipRows(uint8_t* data, int width, int height) {
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = data + y * row;
    uint8_t* b = data + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}
}  // namespace

std::shared_ptr<Texture> DecodeImage(const uint8_t* data, size_t size, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand every image to RGBA, so the sizes below use 4 whatever channel
  // count the file had.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!px) {
    const char* why = stbi_failure_reason();
    error = std::string("not a readable image (") + (why ? why : "unknown reason") + ")";
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // Widening w first keeps the product out of int arithmetic. The pixels are copied, so stb's
  // buffer can be freed next.
  t->pixels.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  // Files store the top row first; ours is the bottom one.
  FlipRows(t->pixels.data(), w, h);
  t->MarkChanged();
  return t;
}

std::shared_ptr<Texture> LoadImageFile(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadTextFile(path, bytes)) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  auto t = DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
  // DecodeImage knows only the bytes, so the path is put in front of its reason here.
  if (!t) error = path + ": " + error;
  return t;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool flipRows) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Error(path + ": cannot write a PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    return false;
  }
  const uint8_t* rows = rgba;
  std::vector<uint8_t> flipped;
  // The caller's pixels are const, so the flip works on a copy, which must live until the write
  // below is done.
  if (flipRows) {
    flipped.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    FlipRows(flipped.data(), width, height);
    rows = flipped.data();
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rows, width * 4)) {
    Log::Error(path + ": cannot write the PNG file");
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Texture& texture) {
  // A negative size is clamped to zero for the buffer, then refused by the other overload, which
  // gets the unclamped values.
  if (texture.pixels.empty() && dynamic_cast<const RenderTexture*>(&texture)) {
    // Never drawn into: as cleared.
    std::vector<uint8_t> cleared(static_cast<size_t>(std::max(texture.width, 0)) * std::max(texture.height, 0) * 4, 0);
    return WritePng(path, texture.width, texture.height, cleared.data(), true);
  }
  // Guards the raw overload, which cannot know the buffer's length: 2 x 2 needs exactly 16 bytes.
  // An empty 0 x 0 texture passes here but is refused there.
  if (texture.pixels.size() != static_cast<size_t>(texture.width) * texture.height * 4) {
    Log::Error(path + ": the texture's pixels do not match its size");
    return false;
  }
  return WritePng(path, texture.width, texture.height, texture.pixels.data(), true);
}

}  // namespace hf
