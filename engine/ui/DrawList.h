#pragma once
// What the renderer draws of the UI, back to front.
//
// Order: world-space canvases first (they belong to the 3D view: draw them with
// the camera, after the opaque scene), then world-space canvases placed on the
// screen, then screen-space canvases (these two: an overlay in screen pixels,
// origin bottom left, no depth test). Within each part canvases go
// by sort order (ties: the one created first is below), and within a canvas
// elements go in hierarchy order, parents before children, earlier siblings first.
//
// Every item carries its rectangle's corners and its final colour (the element's
// colour times every canvas group's alpha above it and its button tint). An image
// item also carries `vertices`: triangles (three vertices each) covering exactly
// what is to be drawn, fill included, with texture coordinates; a renderer that
// draws those needs nothing else. A text item carries the string and the layout
// values; the renderer lays it out in `localSize` units (scaled by `pixelScale`)
// and maps the result onto the corners.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypes.h"

namespace hf {

class Canvas;
class Graphic;
class Node;

enum class UiDrawKind { Image = 0, Text = 1 };

/// How an image covers its rectangle: stretched whole, only a share of it (filled), or
/// sliced: the sprite's border keeps its size at the corners (rounded panels of any size).
enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
HF_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}, {"Sliced", ImageType::Sliced})

/// Fill origins, by method (the int `fillOrigin` holds one of these):
///   Horizontal: Left 0, Right 1        Vertical: Bottom 0, Top 1
///   Radial90:   the corner at the centre: BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3
///   Radial180:  the edge whose middle is the centre: Bottom 0, Left 1, Top 2, Right 3
///   Radial360:  the direction the fill starts from: Bottom 0, Right 1, Top 2, Left 3
/// Radial90 and Radial180 fill a wedge of 90 or 180 degrees from one of its edges: a
/// clockwise fill starts at the edge it turns away from clockwise (BottomLeft: the
/// left edge, turning towards the bottom one; Bottom: pointing left, over the top to
/// the right), a counter-clockwise fill at the other edge. Radial360 turns a full circle.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
HF_ENUM(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
        {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
        {"Radial360", FillMethod::Radial360})

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
HF_ENUM(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
        {"BoldItalic", FontStyle::BoldItalic})

struct UiVertex {
  Vector3 position;  ///< surface space (screen pixels with z = 0, or world)
  Vector2 uv;
};

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  bool worldSpace = false;
  int sortingOrder = 0;
  const Canvas* canvas = nullptr;
  const Node* node = nullptr;
  const Graphic* graphic = nullptr;
  /// Bottom left, top left, top right, bottom right, in surface space.
  std::array<Vector3, 4> corners{};
  /// Final colour, alpha multiplied down the tree.
  Color color;

  // --- images and raw images
  /// Null: a plain rectangle of `color`.
  std::shared_ptr<Texture> texture;
  /// The part of the texture the whole rectangle shows (0..1).
  UiRect uvRect{0, 0, 1, 1};
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Triangle list to draw (three vertices per triangle).
  std::vector<UiVertex> vertices;

  // --- text
  std::string text;
  float fontSize = 0;  ///< in the element's units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  /// True when the string holds CJK characters (the renderer picks the Chinese font).
  bool needsCjkFont = false;
  /// The rectangle's size in the element's units.
  Vector2 localSize{};
  /// Surface units (screen pixels, or world units) per element unit along x.
  float pixelScale = 1;
};

struct UiDrawList {
  std::vector<UiDrawItem> items;
  /// Index of the first screen-space item (items before it are world-space).
  size_t firstScreenItem = 0;
};

/// Triangles of an image rectangle `rect` (element units) showing `uv`, cut to the
/// fill when `filled`, mapped to surface space by `surface` (z dropped when `flatten`).
void BuildImageTriangles(const UiRect& rect, const UiRect& uv, bool filled, FillMethod method, int origin,
                         float amount, bool clockwise, const Matrix4& surface, bool flatten,
                         std::vector<UiVertex>& out);

/// Triangles of a sliced image: nine parts, the corners `border` element units wide and high
/// (left, bottom, right, top) showing the sprite's `uvBorder` share of `uv` at each edge, the
/// edges stretched one way and the middle both. Borders wider than the rectangle shrink
/// together until they fit, so a short bar keeps round ends. With `clip` (element units) only
/// what lies inside it is drawn: a sliced bar filled to a share.
void BuildSlicedTriangles(const UiRect& rect, const UiRect& uv, Vector4 border, Vector4 uvBorder,
                          const Matrix4& surface, bool flatten, std::vector<UiVertex>& out,
                          const UiRect* clip = nullptr);

}  // namespace hf
