#include "game/minigames/painting/RubbingPlay.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"

namespace painting {

namespace {
constexpr int kStrokePoints = 28;
constexpr float kStrokeSeconds = 1.4f;
}  // namespace

bool CameraMoving() {
  hf::Camera* cam = hf::Camera::Main();
  auto* brain = cam ? cam->GetComponent<hf::CameraBrain>() : nullptr;
  return brain && brain->IsBlending();
}

bool QueueRub(autoplay::GestureQueue& gestures, const hf::PaintSurface& surface) {
  std::vector<hf::Vector2> points = autoplay::RubStroke(surface, kStrokePoints);
  if (points.size() < 2) {
    // Little or nothing left: a stroke across the middle lifts the finger over the surface.
    hf::Vector2 centre;
    if (!autoplay::ScreenPointOf(surface.GetNode(), centre)) return false;
    if (points.empty()) points.push_back(centre + hf::Vector2{-40, 0});
    points.push_back(centre + hf::Vector2{40, 0});
  }
  gestures.Stroke(points, kStrokeSeconds);
  return true;
}

}  // namespace painting
