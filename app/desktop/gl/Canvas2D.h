#pragma once
// Flat drawing with the quad program: triangles, quads, rectangles and text, in pixels of the
// current target (origin bottom left) or, while a view-projection is set, in world units.
// Blended, without depth writes.

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Gl.h"
#include "engine/core/Math.h"

namespace hf::app {

class TextCache;
struct QuadProgram;

struct Quad {
  Vector3 corners[4];  // bottom left, bottom right, top right, top left
  Vector2 uvs[4];
};

class Canvas2D {
 public:
  Canvas2D();
  ~Canvas2D();
  Canvas2D(const Canvas2D&) = delete;
  Canvas2D& operator=(const Canvas2D&) = delete;

  /// Makes the vertex buffer and the text cache; `programs` (by variant, Shaders.h) and the
  /// `white` texture outlive it.
  void Setup(const QuadProgram* programs, GLuint white);
  /// The size in pixels of the target drawn into from now on.
  void SetTarget(int width, int height) { target_ = {static_cast<float>(width), static_cast<float>(height)}; }
  /// Draws through `viewProj` in world units until set back to null (screen pixels).
  void SetViewProj(const Matrix4* viewProj) { viewProj_ = viewProj; }
  TextCache& Text() { return *text_; }

  void DrawQuad(const Quad& q, GLuint texture, Color color, bool alphaOnly = false);
  void DrawRect(float x, float y, float w, float h, Color color);
  /// Text inside the rectangle at (x, y) of size w x h; alignH 0 left, 1 centre, 2 right;
  /// alignV 0 top, 1 middle, 2 bottom.
  void DrawText(const std::string& text, float x, float y, float w, float h, int sizePx, Color color, int alignH,
                int alignV, bool wrap, int style = 0);
  /// Triangles as x, y, z, u, v per vertex; `alphaOnly` tints the texture's alpha (text).
  void DrawTriangles(const std::vector<float>& xyzuv, GLuint texture, Color color, bool alphaOnly);

 private:
  const QuadProgram* programs_ = nullptr;
  GLuint white_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;  // vertices the buffer holds
  const Matrix4* viewProj_ = nullptr;
  Vector2 target_{1, 1};
  std::unique_ptr<TextCache> text_;
};

}  // namespace hf::app
