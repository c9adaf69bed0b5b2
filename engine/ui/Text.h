#pragma once
// A text label: a UTF-8 string drawn inside the element's rectangle at a font
// size in canvas units, with an alignment and optional wrapping. The renderer
// chooses the font (DejaVu Sans, or WenQuanYi Micro Hei for Chinese text).

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace hf {

class Text : public Graphic {
  HF_COMPONENT(Text, Graphic)
  HF_FIELDS(Text, text, fontSize, alignment, wrap, fontStyle, lineSpacing)

 public:
  std::string text;
  float fontSize = 36;  ///< canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Breaks lines at the rectangle's width; otherwise lines run past it.
  bool wrap = true;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;  ///< times the font's line height

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  float FontSize() const { return fontSize; }
  void SetFontSize(float s) { fontSize = s; }
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor a) { alignment = a; }

  /// True when the UTF-8 string holds a character of the CJK blocks (U+2E80 and up,
  /// below the private-use area, and the full-width forms).
  static bool NeedsCjkFont(std::string_view utf8);

  void AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const override;
};

}  // namespace hf
