#include "game/foundation/PromptPlacement.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kNearer = 0.35f;
}  // namespace

std::vector<PromptPlacement*>& PromptPlacement::All() {
  static std::vector<PromptPlacement*> all;
  return all;
}

void PromptPlacement::Start() {
  if (hf::Camera* main = hf::Camera::Main())
    if (auto* canvas = GetComponent<hf::Canvas>()) canvas->SetWorldCamera(main);
}

void PromptPlacement::OnEnable() {
  auto& all = All();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void PromptPlacement::OnDisable() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  placedFrame = -1;
  if (hasHome) {
    GetNode()->SetLocalPosition(home);
    GetNode()->SetLocalScale(homeScale);
  }
  shift = {};
}

bool PromptPlacement::ScreenBounds(hf::Vector2& lo, hf::Vector2& hi) const {
  hf::Camera* cam = hf::Camera::Main();
  auto* rt = GetComponent<hf::RectTransform>();
  if (!cam || !rt) return false;
  bool first = true;
  for (hf::Vector3 corner : rt->SurfaceCorners()) {
    hf::Vector3 s = cam->WorldToScreenPoint(corner);
    if (s.z <= 0) return false;  // behind the camera: nothing to keep on screen
    if (first) lo = hi = {s.x, s.y};
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    first = false;
  }
  return true;
}

void PromptPlacement::LateUpdate() {
  hf::Node* self = GetNode();
  hf::Camera* cam = hf::Camera::Main();
  if (!cam) return;
  if (!hasHome) {
    home = self->LocalPosition();
    homeScale = self->LocalScale();
    hasHome = true;
  }
  self->SetLocalPosition(home);
  self->SetLocalScale(homeScale);
  self->SetForward(cam->GetNode()->Forward());
  shift = {};
  hf::Vector2 lo, hi;
  if (!ScreenBounds(lo, hi)) return;

  const float w = static_cast<float>(cam->PixelWidth()), h = static_cast<float>(cam->PixelHeight());
  // The prompt of a task out of view stays with its task: pulled in, it would float over nothing.
  const hf::Vector2 mid = (lo + hi) * 0.5f;
  if (mid.x < 0 || mid.x > w || mid.y < 0 || mid.y > h) return;
  if (hi.x - lo.x > w - 2 * margin) shift.x = w / 2 - (lo.x + hi.x) / 2;  // wider than the room left: centre it
  else if (lo.x < margin) shift.x = margin - lo.x;
  else if (hi.x > w - margin) shift.x = w - margin - hi.x;
  if (hi.y > h - margin) shift.y = h - margin - hi.y;
  lo += shift;
  hi += shift;

  // Prompts placed earlier this frame stay; this one climbs above any it overlaps.
  const int64_t frame = hf::Time::FrameCount();
  for (bool moved = true; moved;) {
    moved = false;
    for (PromptPlacement* other : All()) {
      if (other == this || other->placedFrame != frame) continue;
      bool overlaps = lo.x < other->placedHi.x && other->placedLo.x < hi.x && lo.y < other->placedHi.y &&
                      other->placedLo.y < hi.y;
      if (!overlaps) continue;
      float up = other->placedHi.y + 4 - lo.y;
      shift.y += up;
      lo.y += up;
      hi.y += up;
      moved = true;
    }
  }
  placedLo = lo;
  placedHi = hi;
  placedFrame = frame;

  // Drawn nearer the camera and as much smaller, it looks the same but no piece of furniture
  // between the task and the player can cover it.
  hf::Vector3 at = cam->WorldToScreenPoint(self->Position());
  self->SetPosition(cam->ScreenToWorldPoint({at.x + shift.x, at.y + shift.y, at.z * kNearer}));
  self->SetLocalScale(homeScale * kNearer);
}

HF_REGISTER_COMPONENT(PromptPlacement)
