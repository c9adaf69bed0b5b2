/*
 * Turns strings into OpenGL textures with SDL_ttf and keeps them for as long as they keep being
 * asked for. Get answers from its map of finished textures; on a miss it picks a typeface from the
 * text's characters, has Font open it at that size, renders in white and uploads the result.
 * EndFrame drops what went unused since its previous call, so a returned entry must not be held
 * across it. Building, dropping and destroying textures need the GL context to be current.
 */
#include "app/desktop/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace hf::app {

namespace {
const char* kLatinFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// The family's own bold: SDL_ttf's made-up bold smears the letters and reads as another face. The
// condensed cut runs as wide as the made-up bold did, so every label keeps the room it was given.
const char* kLatinBoldFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* kCjkFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Next code point of UTF-8 text; malformed bytes count as one unknown character.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow. E4 B8 AD: E4 >> 4 is 14, so two follow; E4 & 0x0F
  // leaves 4, and adding six bits from each follower gives 0x138, then 0x4E2D.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  ++i;
  // The size check ends a sequence cut short by the end of the string instead of reading beyond
  // it.
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}
}  // namespace

TextCache::TextCache() {
  // A failed start is not fatal: Font then hands out null, and Get returns null for every text.
  ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [k, s] : entries_) glDeleteTextures(1, &s.entry.texture);
  // Fonts must close before TTF_Quit shuts down the library they belong to. A null font is a
  // remembered failure.
  for (auto& [k, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// One such character decides for the whole string. The loop ends because NextCodePoint moves i on
// by at least one byte, even over malformed input.
bool TextCache::NeedsCjk(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = NextCodePoint(utf8, i);
    // CJK radicals through Hangul, compatibility forms, full-width forms.
    if ((cp >= 0x2E80 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
      return true;
  }
  return false;
}

// Opens each combination of script, weight and size once. Bold Latin tries the bold faces first
// and falls back to the regular one with boldFace left false, which tells Get to embolden it.
TTF_Font* TextCache::Font(bool cjk, bool bold, int sizePx) {
  FontKey key{cjk, bold, sizePx};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.font;
  TTF_Font* font = nullptr;
  bool boldFace = false;
  if (ttfReady_) {
    if (bold && !cjk)
      for (const char* path : kLatinBoldFonts)
        if ((font = TTF_OpenFont(path, sizePx))) {
          boldFace = true;
          break;
        }
    if (!font)
      for (const char* path : cjk ? std::vector<const char*>(std::begin(kCjkFonts), std::end(kCjkFonts))
                                  : std::vector<const char*>(std::begin(kLatinFonts), std::end(kLatinFonts))) {
        font = TTF_OpenFont(path, sizePx);
        if (font) break;
      }
    if (!font && !warned_) {
      warned_ = true;
      Log::Error(std::string("text: no font could be opened (") + (cjk ? kCjkFonts[0] : kLatinFonts[0]) +
                 "): " + TTF_GetError());
    }
  }
  // A null result is stored too, so a missing font does not cost another round of file opening on
  // each call.
  fonts_[key] = {font, boldFace};
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& utf8, int sizePx, int wrapWidth, int style) {
  if (utf8.empty() || sizePx <= 0) return nullptr;
  // Zero and negative widths both mean no wrapping, so they share one key.
  Key key{utf8, sizePx, wrapWidth > 0 ? wrapWidth : 0, style};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.used = true;
    return &it->second.entry;
  }
  const bool cjk = NeedsCjk(utf8), bold = (style & 1) != 0;
  TTF_Font* font = Font(cjk, bold, sizePx);
  if (!font) return nullptr;
  // Bold is made up only where the family has no bold face of its own (the Chinese font).
  int ttfStyle = (bold && !fonts_[FontKey{cjk, bold, sizePx}].boldFace ? TTF_STYLE_BOLD : 0) |
                 ((style & 2) ? TTF_STYLE_ITALIC : 0);
  // Italic is not part of FontKey, so upright and italic text share one open font and the style
  // has to be checked before each rendering.
  if (TTF_GetFontStyle(font) != ttfStyle) TTF_SetFontStyle(font, ttfStyle);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = key.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, key.wrap)
                                       : TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  // Rows are stored top down; the quad's texture coordinates account for that.
  Slot slot;
  slot.entry.width = rgba->w;
  slot.entry.height = rgba->h;
  glGenTextures(1, &slot.entry.texture);
  glBindTexture(GL_TEXTURE_2D, slot.entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A surface row may be padded, so GL is given the row length in pixels. It goes back to 0 after
  // the upload, as the setting is global and would skew later uploads of tightly packed pixels.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  auto [it, inserted] = entries_.emplace(std::move(key), slot);
  // Map nodes stay in place when others are added, so this pointer holds until the entry itself is
  // erased.
  return &it->second.entry;
}

// An entry survives the first call after its last Get, which only clears its mark, and is deleted
// by the next one.
void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      glDeleteTextures(1, &it->second.entry.texture);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace hf::app
