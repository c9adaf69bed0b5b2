/*
 * Makes and deletes the framebuffers that are drawn into and keeps one GpuTarget per render
 * texture. Get finds or remakes a target at the size worth drawing. For the way back to the
 * processor, StartReadBack queues a copy into a pixel buffer and TakeReadBack later moves it into
 * the texture's pixels, so the two are called a frame apart. Sweep deletes targets whose texture
 * has gone. All of it needs a current context.
 */
#include "app/desktop/gl/RenderTargets.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace hf::app {

// The filter is set explicitly because the default minifying filter expects mipmaps, and with
// level 0 alone the texture would be incomplete. The new texture is left bound.
GLuint MakeColorTexture(int w, int h, const void* pixels, bool smooth) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void DropMultisampled(Framebuffer& fb) {
  glDeleteFramebuffers(1, &fb.fbo);
  glDeleteRenderbuffers(1, &fb.color);
  glDeleteRenderbuffers(1, &fb.depth);
  fb = {};
}

void DropTextured(Framebuffer& fb) {
  glDeleteFramebuffers(1, &fb.fbo);
  glDeleteTextures(1, &fb.color);
  glDeleteRenderbuffers(1, &fb.depth);
  fb = {};
}

// Leaves framebuffer 0 bound whether it succeeds or not, so a caller that was drawing elsewhere
// must bind its own again.
bool MakeTextured(int w, int h, Framebuffer& fb) {
  fb.color = MakeColorTexture(w, h, nullptr, true);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The partly built objects are deleted and their names zeroed, so a failed Framebuffer reads as
  // empty.
  if (!ok) DropTextured(fb);
  return ok;
}

bool MakeMultisampled(int w, int h, int samples, Framebuffer& fb) {
  const GLsizei n = samples;
  glGenRenderbuffers(1, &fb.color);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  // No stencil: nothing uses it, and a software rasteriser would still carry it per sample.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, w, h);
  // The binding is saved because this also runs inside TextureTargets::Get, in the middle of other
  // framebuffer work.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok) DropMultisampled(fb);
  return ok;
}

// A multisampled blit cannot scale, hence the same rectangle on both sides. Only colour is copied;
// the depth of `to` is untouched.
void Resolve(GLuint from, GLuint to, int w, int h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

// ------------------------------------------------------------------ render textures

TextureTargets::~TextureTargets() {
  // Deleting the name 0 is ignored by OpenGL, so targets without multisampling or a read-back
  // buffer need no test.
  for (auto& [k, t] : targets_) {
    DropTextured(t.fb);
    DropMultisampled(t.ms);
    glDeleteBuffers(1, &t.readBack);
  }
}

// Returns the target at its current size, remaking the storage when needed. The names in `fb` are
// kept across a resize, and the caller's framebuffer binding is restored. The reference stays
// valid until Sweep erases the entry.
GpuTarget& TextureTargets::Get(const std::shared_ptr<const RenderTexture>& rt) {
  GpuTarget& g = targets_[rt.get()];
  // A texture larger than the screen shows more texels than pixels: drawn at the screen's size
  // (keeping its shape), then at the 3D view's share of that.
  const double fit = std::min({1.0, static_cast<double>(screenWidth_) / std::max(1, rt->width),
                               static_cast<double>(screenHeight_) / std::max(1, rt->height)});
  // A 2048 x 1024 texture on a 1024 x 768 screen has fit = min(1, 0.5, 0.75) = 0.5; at 50 percent
  // the share is 0.25 and it is drawn at 512 x 256.
  const double share = fit * percent_ / 100.0;
  int w = std::max(1, static_cast<int>(rt->width * share)), h = std::max(1, static_cast<int>(rt->height * share));
  // The map is keyed by address, and a new texture may get the address of a freed one. The expired
  // owner reveals that, and the entry is then filled afresh instead of showing the old picture.
  if (g.fb.fbo && !g.owner.expired() && g.width == w && g.height == h) return g;
  if (!g.fb.fbo) {
    glGenFramebuffers(1, &g.fb.fbo);
    glGenTextures(1, &g.fb.color);
    glGenRenderbuffers(1, &g.fb.depth);
  }
  g.owner = rt;
  g.width = w;
  g.height = h;
  g.redraw = {};
  glBindTexture(GL_TEXTURE_2D, g.fb.color);
  // Starts as the texture's own pixels (cleared) until its camera draws.
  const bool full = w == rt->width && h == rt->height;
  // The pixels can be used only when the target has the texture's full size and they hold all w *
  // h * 4 bytes; otherwise the storage starts undefined and is cleared below.
  const void* init = full && rt->pixels.size() >= static_cast<size_t>(w) * h * 4 ? rt->pixels.data() : nullptr;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, init);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, g.fb.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fb.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.fb.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.fb.depth);
  // A texture shown before its camera first draws is clear, never what the memory held.
  GLboolean mask[4];
  // glClear obeys the colour mask, so it is opened for the clears and put back afterwards.
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!init) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The old multisampled buffers have the old size, and resolving needs both sides equal.
  if (g.ms.fbo) DropMultisampled(g.ms);
  // With samples_ at 0, or when the driver refuses, `ms` stays zeroed and `fb` is the target's
  // only framebuffer.
  if (samples_ && MakeMultisampled(w, h, samples_, g.ms)) {
    glBindFramebuffer(GL_FRAMEBUFFER, g.ms.fbo);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return g;
}

// Does nothing unless a read was started, and each read is taken once. This call may wait if the
// GPU has not finished the copy.
void TextureTargets::TakeReadBack(RenderTexture& rt, GpuTarget& t) {
  if (!t.readPending) return;
  t.readPending = false;
  // The buffer still holds the old size's drawing, so that frame is dropped and the pixels keep
  // what they had.
  if (t.readWidth != t.width || t.readHeight != t.height) return;  // resized since
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(t.readWidth) * t.readHeight * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, t.readBack);
  // A copy out of the buffer rather than a mapping: WebGL2 cannot map one.
  if (t.readWidth == rt.width && t.readHeight == rt.height) {
    rt.pixels.resize(static_cast<size_t>(bytes));
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, bytes, rt.pixels.data());
  } else {
    // Drawn smaller: each texel from the nearest one drawn.
    std::vector<uint8_t> drawn(static_cast<size_t>(bytes));
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, bytes, drawn.data());
    // The pixels must have their full size before the loop writes into them by index.
    rt.EnsurePixels();
    for (int y = 0; y < rt.height; ++y) {
      // Integer division picks the source row: with 2 rows drawn for a height of 4, rows 0 to 3
      // read 0, 0, 1, 1. Columns work the same way.
      const uint8_t* row = drawn.data() + static_cast<size_t>(y * t.readHeight / rt.height) * t.readWidth * 4;
      uint8_t* out = rt.pixels.data() + static_cast<size_t>(y) * rt.width * 4;
      for (int x = 0; x < rt.width; ++x)
        std::copy_n(row + static_cast<size_t>(x * t.readWidth / rt.width) * 4, 4, out + static_cast<size_t>(x) * 4);
    }
  }
  rt.MarkChanged();
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void TextureTargets::StartReadBack(GpuTarget& t) {
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(t.width) * t.height * 4;
  if (!t.readBack) glGenBuffers(1, &t.readBack);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, t.readBack);
  // Storage is allocated only when the size differs from the last read; on the first read the
  // stored size is 0 x 0, so it is allocated then too.
  if (t.readWidth != t.width || t.readHeight != t.height)
    glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fb.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // With a pack buffer bound, the null pointer is an offset of 0 into it, and the call queues the
  // copy instead of waiting for the pixels.
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // The size is recorded with the flag, so TakeReadBack can tell whether the target was resized in
  // between.
  t.readPending = true;
  t.readWidth = t.width;
  t.readHeight = t.height;
}

// The textured framebuffers stay, so what was already resolved can still be sampled.
void TextureTargets::StopMultisampling() {
  for (auto& [k, t] : targets_) DropMultisampled(t.ms);
}

void TextureTargets::Sweep() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      DropTextured(it->second.fb);
      DropMultisampled(it->second.ms);
      glDeleteBuffers(1, &it->second.readBack);
      // Erasing returns the next entry, so the iterator is advanced only in the other branch.
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hf::app
