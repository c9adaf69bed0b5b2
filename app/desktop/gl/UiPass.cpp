/*
 * Draws the interface from one list. The items before firstScreenItem go through a camera's
 * view-projection, the rest are placed in screen pixels, and both kinds end in the same routine,
 * which turns images into triangles and text into a single quad. The list is only read after it is
 * built, so building comes first in a frame. The advertisement overlay stands apart: it takes its
 * state from the ad network and paints back to front on the canvas it is given.
 */
#include "app/desktop/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/gl/Canvas2D.h"
#include "app/desktop/gl/GpuCache.h"
#include "engine/ads/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/Node.h"
#include "engine/ui/UiSystem.h"

namespace hf::app {

void UiPass::Build() {
  // Without a UI system the list is emptied, so items of an earlier build are not drawn again.
  if (UiSystem* ui = UiSystem::TryGet()) list_ = ui->BuildDrawList();
  else list_ = {};
}

bool UiPass::Shows(const Texture* texture) const {
  for (const UiDrawItem& item : list_.items) {
    if (item.texture.get() != texture || item.color.a <= 0.001f) continue;
    // An element scaled to nothing (a panel waiting to pop in) shows no pixel of it.
    const auto& c = item.corners;
    // The cross product of the bottom and left edges is as long as the element's area, so it is
    // zero when either edge has collapsed.
    if (Vector3::Cross(c[3] - c[0], c[1] - c[0]).SqrMagnitude() > 0) return true;
  }
  return false;
}

void UiPass::DrawWorld(Camera& camera) {
  if (list_.firstScreenItem == 0) return;
  Matrix4 vp = camera.ViewProjectionMatrix();
  glEnable(GL_DEPTH_TEST);
  // The second bound matters when firstScreenItem lies past the end of the list.
  for (size_t i = 0; i < list_.firstScreenItem && i < list_.items.size(); ++i) {
    const UiDrawItem& item = list_.items[i];
    // An item without a node has no layer to test, so it is drawn for every camera.
    if (item.node && !((camera.cullingMask >> item.node->Layer()) & 1)) continue;
    DrawItem(item, &vp);
  }
}

void UiPass::DrawScreen() {
  for (size_t i = list_.firstScreenItem; i < list_.items.size(); ++i) DrawItem(list_.items[i], nullptr);
}

void UiPass::DrawItem(const UiDrawItem& item, const Matrix4* viewProj) {
  // Set for this item only: both ways out put it back to null, so later drawing on the canvas is
  // in pixels again.
  canvas_.SetViewProj(viewProj);
  if (item.color.a <= 0.001f) {
    canvas_.SetViewProj(nullptr);
    return;
  }
  if (item.kind == UiDrawKind::Image) {
    std::vector<float> v;
    v.reserve(item.vertices.size() * 5);
    for (const UiVertex& u : item.vertices)
      v.insert(v.end(), {u.position.x, u.position.y, u.position.z, u.uv.x, u.uv.y});
    canvas_.DrawTriangles(v, cache_.TextureId(item.texture), item.color, false);
  } else if (!item.text.empty()) {
    // Lay the text out in pixels of the element, then map that box onto its corners.
    float scale = item.pixelScale > 0 ? item.pixelScale : 1;
    // World-space text is drawn at a resolution of its own, so it stays sharp when near.
    float raster = viewProj ? std::max(1.0f, 64.0f / std::max(item.fontSize, 1.0f)) : scale;
    // World text of font size 16 gets raster 64 / 16 = 4: a 100 by 20 element is laid out as 400
    // by 80, with letters of size 64.
    float w = item.localSize.x * raster, h = item.localSize.y * raster;
    int size = std::max(1, static_cast<int>(std::lround(item.fontSize * raster)));
    const TextCache::Entry* e = canvas_.Text().Get(item.text, size, item.wrap ? static_cast<int>(std::max(1.0f, w)) : 0,
                                                   static_cast<int>(item.fontStyle));
    // The box must have a size, since the mapping below divides by w and h.
    if (e && w > 0 && h > 0) {
      int a = static_cast<int>(item.alignment);
      // Alignments count row by row from the top left: 5 gives column 2 (right) and row 1
      // (middle).
      int alignH = a % 3, alignV = a / 3;
      float tw = static_cast<float>(e->width), th = static_cast<float>(e->height);
      // Text wider than its box gets a negative offset: 140 centred in 100 starts at -20 and
      // sticks out equally on both sides.
      float left = alignH == 0 ? 0 : alignH == 1 ? (w - tw) * 0.5f : w - tw;
      float bottom = alignV == 0 ? h - th : alignV == 1 ? (h - th) * 0.5f : 0;
      if (!viewProj) {
        // Whole pixels keep the text image's texels on the screen's pixels, where a half-pixel
        // offset would blur them.
        left = std::round(left);
        bottom = std::round(bottom);
      }
      const auto& c = item.corners;  // bottom left, top left, top right, bottom right
      // Walks along the element's own edges, so its rotation and scale carry over to the text.
      auto at = [&](float x, float y) { return c[0] + (c[3] - c[0]) * (x / w) + (c[1] - c[0]) * (y / h); };
      Quad q{{at(left, bottom), at(left + tw, bottom), at(left + tw, bottom + th), at(left, bottom + th)},
             {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};  // the text image's rows run top down
      canvas_.DrawQuad(q, e->texture, item.color, true);
    }
  }
  canvas_.SetViewProj(nullptr);
}

void DrawAdOverlay(Canvas2D& canvas, GpuCache& cache, int width, int height) {
  AdNetwork* ads = AdNetwork::Find();
  if (!ads) return;
  std::optional<AdShowing> showing = ads->CurrentShowing();
  if (!showing) return;
  // Sizes scale with the shorter side: at 1920 by 1080 u is 1, at 1280 by 720 about 0.67.
  const float w = static_cast<float>(width), h = static_cast<float>(height), u = std::min(w, h) / 1080.0f;
  bool rewarded = showing->kind == AdKind::Rewarded;
  canvas.DrawRect(0, 0, w, h, {0.05f, 0.06f, 0.09f, 0.97f});
  GLuint round = cache.TextureId(AdRoundTexture());
  auto rounded = [&](float x, float y, float rw, float rh, float radius, Color c) {
    canvas.DrawTriangles(AdRoundedRect({x, y, rw, rh}, radius), round, c, false);
  };
  // The advertisement itself: a card with its kind and unit.
  float cw = w * 0.8f, ch = h * 0.42f, cx = (w - cw) * 0.5f, cy = h * 0.3f;
  Color card = rewarded ? Color{0.93f, 0.62f, 0.16f, 1} : Color{0.20f, 0.52f, 0.86f, 1};
  // The card's shadow, 12 units lower, has to be drawn before the card that covers it.
  rounded(cx, cy - 12 * u, cw, ch, 48 * u, {0, 0, 0, 0.35f});
  rounded(cx, cy, cw, ch, 48 * u, card);
  int big = std::max(8, static_cast<int>(96 * u)), mid = std::max(8, static_cast<int>(52 * u)),
      small = std::max(8, static_cast<int>(34 * u));
  // Bold, as every label of the game is.
  canvas.DrawText(rewarded ? "Rewarded video" : "Advertisement", cx, cy + ch * 0.45f, cw, ch * 0.3f, big,
                  Color::White(), 1, 1, false, 1);
  canvas.DrawText(showing->unitId, cx, cy + 20 * u, cw, ch * 0.2f, small, {1, 1, 1, 0.8f}, 1, 1, false, 1);
  // The countdown, then what happens next.
  std::string status;
  if (showing->secondsLeft > 0) {
    // Rounded up, so 4.2 seconds reads 5 and the countdown does not show 0 while time is left.
    int left = static_cast<int>(std::ceil(showing->secondsLeft));
    status = rewarded ? "Reward in " + std::to_string(left) + " s" : "Ends in " + std::to_string(left) + " s";
  } else {
    status = rewarded && showing->rewardEarned ? "Reward earned - close to continue" : "Close to continue";
  }
  canvas.DrawText(status, 0, cy - 180 * u, w, 120 * u, mid, Color::White(), 1, 1, false, 1);
  if (showing->durationSeconds > 0) {
    // With 10 of 30 seconds left the share is about 0.67; the clamp keeps the bar within its
    // track.
    float share = static_cast<float>(1.0 - showing->secondsLeft / showing->durationSeconds);
    rounded(cx, cy - 48 * u, cw, 20 * u, 10 * u, {1, 1, 1, 0.2f});
    float done = cw * std::clamp(share, 0.0f, 1.0f);
    // A bar less than a pixel wide is left out.
    if (done >= 1) rounded(cx, cy - 48 * u, done, 20 * u, 10 * u, card);
  }
  UiRect close = AdCloseButtonRect(width, height);
  // A radius of half the width makes a square button a circle.
  rounded(close.x, close.y, close.width, close.height, close.width * 0.5f, {1, 1, 1, 0.92f});
  canvas.DrawText("\xC3\x97", close.x, close.y, close.width, close.height,
                  std::max(8, static_cast<int>(close.height * 0.7f)), {0.1f, 0.1f, 0.12f, 1}, 1, 1, false, 1);
}

}  // namespace hf::app
