/*
 * Builds sprites from a texture and a pixel rectangle and makes them loadable by asset name.
 * LoadSprite splits an optional rectangle off the name, loads the texture and checks the rectangle
 * against its size before handing both to Sprite::Create; failures return null with the reason in
 * `error`. The loader registers itself during static initialisation.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace hf {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  UiRect r;
  float b = 0;
  // Size and border are read before the pointer is moved into the sprite. A null texture gives an
  // empty rectangle and no border, and a negative border counts as 0.
  if (texture) {
    r = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    b = static_cast<float>(std::max(texture->sliceBorder, 0));
  }
  auto s = Create(std::move(texture), r);
  s->border = {b, b, b, b};
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, UiRect rect) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  return s;
}

UiRect Sprite::UvRect() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> LoadSprite(const std::string& name, std::string& error) {
  // A generated texture's name holds '#' colours, so the rectangle is after the last '#'
  // only when what follows reads as four numbers.
  std::string textureName = name;
  bool hasRect = false;
  UiRect r;
  if (size_t hash = name.rfind('#'); hash != std::string::npos) {
    float v[4];
    int used = 0;
    std::string tail = name.substr(hash + 1);
    if (tail.find(',') != std::string::npos) {
      // %n records how many characters were read without counting towards the 4, so text after the
      // fourth number is rejected: "0,64,64,64" uses all 10, "0,64,64,64px" stops at 10 of 12.
      if (std::sscanf(tail.c_str(), "%f,%f,%f,%f%n", &v[0], &v[1], &v[2], &v[3], &used) != 4 ||
          used != static_cast<int>(tail.size())) {
        error = "sprite \"" + name + "\": bad rectangle \"#" + tail + "\" (expected #x,y,width,height)";
        return nullptr;
      }
      textureName = name.substr(0, hash);
      hasRect = true;
      r = {v[0], v[1], v[2], v[3]};
    }
  }
  std::string texError;
  auto texture = Assets::Load<Texture>(textureName, &texError);
  if (!texture) {
    error = "sprite \"" + name + "\": " + (texError.empty() ? "cannot load texture \"" + textureName + "\"" : texError);
    return nullptr;
  }
  if (!hasRect) return Sprite::Create(texture);
  // Can only be checked now that the texture's size is known; touching the far edge is allowed.
  if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > static_cast<float>(texture->width) ||
      r.y + r.height > static_cast<float>(texture->height)) {
    error = "sprite \"" + name + "\": rectangle lies outside the " + std::to_string(texture->width) + " x " +
            std::to_string(texture->height) + " texture";
    return nullptr;
  }
  return Sprite::Create(texture, r);
}

namespace {
[[maybe_unused]] const bool hfSpriteLoader = [] {
  Assets::RegisterLoader<Sprite>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    return LoadSprite(name, error);
  });
  return true;
}();
}  // namespace

}  // namespace hf
