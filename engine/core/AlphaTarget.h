#pragma once
// Something with an opacity that animation tracks and tweens can drive
// (canvas groups, images, labels) without knowing its kind.

namespace hf {

class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace hf
