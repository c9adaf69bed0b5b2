/*
 * Turns a text label into one draw item for the renderer. The item carries a copy of the label's
 * settings, the rectangle size and a flag, found by scanning the UTF-8 bytes, for text that needs
 * the CJK font.
 */
#include "engine/ui/Text.h"

#include <cstdint>

namespace hf {

HF_REGISTER_COMPONENT(Text)

bool Text::NeedsCjkFont(std::string_view s) {
  // Decodes one code point per pass: the bytes E4 BD A0 give 4, then 0x13D, then 0x4F60, which is
  // in range. A stray byte leaves cp at 0 and is stepped over alone; a sequence cut off by the end
  // of the string ends the scan.
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0;
    int len = 1;
    if (b < 0x80) cp = b;
    else if ((b >> 5) == 0x6) cp = b & 0x1F, len = 2;
    else if ((b >> 4) == 0xE) cp = b & 0x0F, len = 3;
    else if ((b >> 3) == 0x1E) cp = b & 0x07, len = 4;
    else len = 1;  // a stray byte
    if (i + len > s.size()) break;
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // CJK radicals to Hangul (U+2E80..U+D7FF), compatibility ideographs and forms,
    // full-width forms, and the supplementary ideograph planes.
    if ((cp >= 0x2E80 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF))
      return true;
    i += static_cast<size_t>(len);
  }
  return false;
}

void Text::AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const {
  if (text.empty() || fontSize <= 0) return;
  UiDrawItem item = MakeItem(ctx, UiDrawKind::Text);
  item.text = text;
  item.fontSize = fontSize;
  item.alignment = alignment;
  item.wrap = wrap;
  item.fontStyle = fontStyle;
  item.lineSpacing = lineSpacing;
  item.needsCjkFont = NeedsCjkFont(text);
  item.localSize = ctx.rect.Size();
  item.pixelScale = ctx.surface.MultiplyVector({1, 0, 0}).Magnitude();
  out.push_back(std::move(item));
}

}  // namespace hf
