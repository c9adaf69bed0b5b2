#pragma once
// Small value types shared by the UI: rectangles, text anchors and the handler
// lists behind clicks and value changes.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflect.h"

namespace hf {

/// An axis-aligned rectangle: `x`, `y` is its bottom-left corner (y grows upwards).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr UiRect() = default;
  constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr bool operator==(const UiRect&) const = default;
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 Size() const { return {width, height}; }
  /// Edges included.
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

/// Rectangles read and write as [x, y, width, height].
template <>
struct FieldCodec<UiRect> {
  static const char* Name() { return "rectangle"; }
  static bool Read(const Json& j, UiRect& v, ReadContext& c) { return ReadFloats(j, &v.x, 4, c, "[x, y, width, height]"); }
  static void Write(Json& j, const UiRect& v) {
    j = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.width), FloatToJson(v.height)});
  }
  static void Copy(UiRect& d, const UiRect& s, CloneMap&) { d = s; }
};

/// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
HF_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight})

/// Handlers added in code to a click or a value change. Invoking walks a copy of
/// the list, so a handler may add or remove handlers; one removed during the walk
/// is not called, one added during it waits for the next invoke.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  /// Returns an id for Remove.
  int Add(Handler h) {
    handlers_.emplace_back(++lastId_, std::move(h));
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  void RemoveAll() { handlers_.clear(); }
  int Count() const { return static_cast<int>(handlers_.size()); }
  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy) {
      if (!Has(id)) continue;
      h(args...);
    }
  }

 private:
  bool Has(int id) const {
    for (auto& e : handlers_)
      if (e.first == id) return true;
    return false;
  }
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace hf
