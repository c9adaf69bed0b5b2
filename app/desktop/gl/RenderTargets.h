#pragma once
// Where the renderer draws: colour and depth framebuffers (textured, so they can be sampled or
// scaled, or multisampled and resolved into a textured one), and the GPU side of render
// textures, read back into their pixels one frame late.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/desktop/Gl.h"
#include "engine/camera/TextureRedraw.h"

namespace hf {
class RenderTexture;
}

namespace hf::app {

struct Framebuffer {
  GLuint fbo = 0, color = 0, depth = 0;
};

/// An RGBA8 texture, clamped at its edges; `pixels` may be null (contents undefined).
GLuint MakeColorTexture(int w, int h, const void* pixels, bool smooth);
/// A colour texture and depth framebuffer; false (and nothing made) when unsupported.
bool MakeTextured(int w, int h, Framebuffer& fb);
/// A colour and depth framebuffer of `samples` samples; false (and nothing made) when unsupported.
/// Keeps the framebuffer bound before it.
bool MakeMultisampled(int w, int h, int samples, Framebuffer& fb);
/// Deletes what MakeTextured made (a texture and a renderbuffer) and zeroes the names.
void DropTextured(Framebuffer& fb);
/// Deletes what MakeMultisampled made (renderbuffers) and zeroes the names.
void DropMultisampled(Framebuffer& fb);
/// Copies a multisampled framebuffer's colour into a single-sampled one of the same size,
/// and leaves that one bound.
void Resolve(GLuint from, GLuint to, int w, int h);

/// A render texture's framebuffer.
struct GpuTarget {
  Framebuffer fb;  // what is sampled
  Framebuffer ms;  // multisampled drawing, resolved into fb
  int width = 0, height = 0;
  std::weak_ptr<const RenderTexture> owner;
  GLuint readBack = 0;  // pixel buffer the last frame was read into
  bool readPending = false;
  int readWidth = 0, readHeight = 0;
  TextureRedraw redraw;  // when its camera draws
};

/// The framebuffers of render textures, made on first use and remade when resized.
class TextureTargets {
 public:
  /// `samples` is the renderer's multisampling and `percent` the size of its 3D view (a share of
  /// the screen's), read whenever a target is made: a texture is drawn at that share of its size,
  /// and no larger than the screen (of `screenWidth` x `screenHeight`) could show it.
  TextureTargets(const int& samples, const int& percent, int screenWidth, int screenHeight)
      : samples_(samples), percent_(percent), screenWidth_(screenWidth), screenHeight_(screenHeight) {}
  ~TextureTargets();
  TextureTargets(const TextureTargets&) = delete;
  TextureTargets& operator=(const TextureTargets&) = delete;

  GpuTarget& Get(const std::shared_ptr<const RenderTexture>& rt);
  /// Copies the drawing read by StartReadBack last frame into `rt`'s pixels (scaled up when the
  /// target is drawn smaller).
  void TakeReadBack(RenderTexture& rt, GpuTarget& t);
  /// Starts reading what `t` holds into its pixel buffer, without waiting.
  void StartReadBack(GpuTarget& t);
  /// Drops every target's multisampled framebuffer.
  void StopMultisampling();
  /// Drops the targets whose render texture is gone.
  void Sweep();

 private:
  const int& samples_;
  const int& percent_;
  int screenWidth_, screenHeight_;
  std::unordered_map<const RenderTexture*, GpuTarget> targets_;
};

}  // namespace hf::app
