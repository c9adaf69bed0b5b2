/*
 * Draws blended triangles through one vertex buffer that is refilled for each draw. Rectangles and
 * text become quads, quads become two triangles, and DrawTriangles does the GL work for them all.
 * Setup must run first, with the context current, since it makes the buffer and the text cache.
 * The target size and view-projection set beforehand apply to every draw until changed.
 */
#include "app/desktop/gl/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/TextCache.h"
#include "app/desktop/gl/Shaders.h"

namespace hf::app {

Canvas2D::Canvas2D() = default;

Canvas2D::~Canvas2D() {
  text_.reset();
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void Canvas2D::Setup(const QuadProgram* programs, GLuint white) {
  programs_ = programs;
  white_ = white;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for four vertices of five floats. The vertex array remembers the buffer's name, so
  // DrawTriangles can enlarge the storage later without setting the attributes again.
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 20, nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 5, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 5, reinterpret_cast<void*>(sizeof(float) * 3));
  capacity_ = 4;
  glBindVertexArray(0);
  text_ = std::make_unique<TextCache>();
}

void Canvas2D::DrawTriangles(const std::vector<float>& xyzuv, GLuint texture, Color color, bool alphaOnly) {
  if (xyzuv.empty()) return;
  // Texture 0 and the white texture both count as untextured and take the plain program, unless
  // alphaOnly asks for the text one.
  const bool plain = !alphaOnly && (!texture || texture == white_);
  const QuadProgram& p = programs_[alphaOnly ? kQuadText : plain ? kQuadPlain : kQuadImage];
  glUseProgram(p.id);
  glUniform2f(p.screen, target_.x, target_.y);
  glUniform1i(p.useViewProj, viewProj_ ? 1 : 0);
  if (viewProj_) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj_->Data());
  glUniform4f(p.color, color.r, color.g, color.b, color.a);
  glUniform1i(p.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  // Screen drawing ignores depth; under a view-projection the depth test stays as the caller left
  // it.
  if (!viewProj_) glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 + 0.5
  // * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t vertices = xyzuv.size() / 5;
  // Grows to at least double, so rising sizes seldom reallocate: a first quad needs 6 vertices and
  // takes the capacity from 4 to 8.
  if (vertices > capacity_) {
    capacity_ = std::max(vertices, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 5 * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(xyzuv.size() * sizeof(float)), xyzuv.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
  glBindVertexArray(0);
  // Depth writes come back on because a depth clear obeys this mask too. Blending, culling and the
  // depth test are left as set above.
  glDepthMask(GL_TRUE);
}

void Canvas2D::DrawQuad(const Quad& q, GLuint texture, Color color, bool alphaOnly) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  std::vector<float> v;
  v.reserve(30);
  for (int i : order) v.insert(v.end(), {q.corners[i].x, q.corners[i].y, q.corners[i].z, q.uvs[i].x, q.uvs[i].y});
  DrawTriangles(v, texture, color, alphaOnly);
}

void Canvas2D::DrawRect(float x, float y, float w, float h, Color color) {
  Quad q{{{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  DrawQuad(q, white_, color);
}

void Canvas2D::DrawText(const std::string& text, float x, float y, float w, float h, int sizePx, Color color,
                        int alignH, int alignV, bool wrap, int style) {
  // The wrap width is kept at 1 or more, because 0 would tell the cache not to wrap.
  const TextCache::Entry* e = text_->Get(text, sizePx, wrap ? static_cast<int>(std::max(1.0f, w)) : 0, style);
  if (!e) return;
  float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
  // Whole pixels keep the glyphs sharp under linear filtering: x 10, w 100 and a text 33 wide give
  // 43.5 when centred, drawn at 44. Text larger than the box is not clipped and sticks out.
  float left = std::round(alignH == 0 ? x : alignH == 1 ? x + (w - tw) * 0.5f : x + w - tw);
  float bottom = std::round(alignV == 0 ? y + h - th : alignV == 1 ? y + (h - th) * 0.5f : y);
  // The texture's first row is the top of the text, so the bottom corners take v = 1.
  Quad q{{{left, bottom, 0}, {left + tw, bottom, 0}, {left + tw, bottom + th, 0}, {left, bottom + th, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  DrawQuad(q, e->texture, color, true);
}

}  // namespace hf::app
