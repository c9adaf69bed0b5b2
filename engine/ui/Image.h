#pragma once
// An image: a sprite (or a plain rectangle of its colour when it has none),
// optionally filled: only a share of it (the fill amount, 0..1) is shown,
// cut horizontally, vertically or as a radial sweep (see FillMethod in DrawList.h).
// Progress bars and coverage links drive the fill amount. A sliced image keeps the
// sprite's border at its size (times `sliceScale`) and stretches the rest; so does a
// horizontally or vertically filled one whose sprite has a border, cut at the fill.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace hf {

class Image : public Graphic {
  HF_COMPONENT(Image, Graphic)
  HF_FIELDS(Image, sprite, imageType, fillMethod, fillOrigin, fillAmount, fillClockwise, sliceScale)

 public:
  std::shared_ptr<Sprite> sprite;
  /// Named imageType in scene files, where "type" names the component.
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  /// Share shown when filled, 0..1 (kept even when the image is simple).
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Element units per sprite pixel of a sliced image's border: one rounded sprite
  /// serves every corner radius.
  float sliceScale = 1;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  float FillAmount() const { return fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
  ImageType Type() const { return imageType; }
  void SetType(ImageType t) { imageType = t; }
  void SetFillMethod(FillMethod m) { fillMethod = m; }
  void SetFillOrigin(int origin) { fillOrigin = origin; }
  void SetFillClockwise(bool cw) { fillClockwise = cw; }

  void AddDrawItems(const UiDrawContext& ctx, std::vector<UiDrawItem>& out) const override;
  void Validate(ValidationReport& report) const override;
};

}  // namespace hf
