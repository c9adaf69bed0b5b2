#pragma once
// Text rendered with SDL2_ttf into textures, kept while they are used.
// Latin text uses DejaVu Sans (its Condensed Bold face for bold); text with any CJK character
// uses WenQuanYi Micro Hei (which also carries Latin letters, so a mixed line stays
// in one font).

#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "app/desktop/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace hf::app {

class TextCache {
 public:
  struct Entry {
    GLuint texture = 0;   ///< white glyphs in alpha; tint when drawing
    int width = 0, height = 0;  ///< pixels
  };

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The text at `sizePx` (the font's size in pixels), wrapped to `wrapWidth` pixels when
  /// above 0, in `style` (0 normal, 1 bold, 2 italic, 3 both). Null when no font could be
  /// opened or the text is empty.
  const Entry* Get(const std::string& utf8, int sizePx, int wrapWidth, int style = 0);
  /// Drops textures not used since the last call.
  void EndFrame();

  /// Whether the text needs the CJK font.
  static bool NeedsCjk(const std::string& utf8);

 private:
  TTF_Font* Font(bool cjk, bool bold, int sizePx);
  struct FontKey {
    bool cjk, bold;
    int size;
    auto operator<=>(const FontKey&) const = default;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    bool boldFace = false;  ///< a bold face of its own, not the regular one made bold
  };
  struct Key {
    std::string text;
    int size, wrap, style;
    bool operator<(const Key& o) const {
      if (size != o.size) return size < o.size;
      if (style != o.style) return style < o.style;
      if (wrap != o.wrap) return wrap < o.wrap;
      return text < o.text;
    }
  };
  struct Slot {
    Entry entry;
    bool used = true;
  };
  std::map<Key, Slot> entries_;
  std::map<FontKey, OpenFont> fonts_;
  bool ttfReady_ = false;
  bool warned_ = false;
};

}  // namespace hf::app
