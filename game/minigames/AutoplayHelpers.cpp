/*
 * Turns aims into finger input for autoplay and reads the scene to find those aims. Points in the
 * world or on a painted surface become screen points through the main camera; gesture calls expand
 * them into small steps held in a queue, and the per-frame step call hands the front of that queue
 * to the input once earlier events are gone. Rub strokes chain the helpers: texture cell, world
 * point, screen point. The gauge timer stands apart and needs one value per frame, since it
 * predicts from the last change.
 */
#include "game/minigames/AutoplayHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace autoplay {

// ------------------------------------------------------------------ on screen

bool ScreenPointOfWorld(hf::Vector3 world, hf::Vector2& out) {
  hf::Camera* cam = hf::Camera::Main();
  if (!cam) return false;
  hf::Vector3 p = cam->WorldToScreenPoint(world);
  // Behind the camera `out` stays as it was; a point in front but off the screen is still written,
  // with false returned.
  if (p.z <= 0) return false;
  out = {p.x, p.y};
  const hf::Engine& e = hf::Engine::Current();
  return p.x >= 0 && p.y >= 0 && p.x < float(e.ScreenWidth()) && p.y < float(e.ScreenHeight());
}

bool ScreenPointOf(const hf::Node* node, hf::Vector2& out) {
  if (!node) return false;
  auto* coll = node->GetComponent<hf::Collider>();
  return ScreenPointOfWorld(coll ? coll->WorldCenter() : node->Position(), out);
}

bool RayMeets(hf::Vector2 screen, const hf::Node* node) {
  hf::RaycastHit hit;
  // The hit must be this very node; a hit on its parent or child counts as a miss.
  return node && hf::Physics::RaycastFromScreen(screen, hit) && hit.node == node;
}

// ------------------------------------------------------------------ gestures

void GestureQueue::Tap(hf::Vector2 p) {
  steps_.push_back({Step_::Down, p});
  steps_.push_back({Step_::Up, p});
}

void GestureQueue::Hold(hf::Vector2 p, float seconds) {
  steps_.push_back({Step_::Down, p});
  steps_.push_back({Step_::Wait, p, seconds});
  steps_.push_back({Step_::Up, p});
}

void GestureQueue::Drag(hf::Vector2 from, hf::Vector2 to, float seconds) { Stroke({from, to}, seconds); }

namespace {
// A stroke is laid out as one move per sixtieth of a second of its length.
constexpr float kMoveSeconds = 1.0f / 60.0f;
}  // namespace

void GestureQueue::Stroke(const std::vector<hf::Vector2>& points, float seconds) {
  if (points.empty()) return;
  steps_.push_back({Step_::Down, points.front()});
  // Spread over the segments by length, each segment at least one move.
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += hf::Vector2::Distance(points[i - 1], points[i]);
  int frames = std::max(1, int(std::lround(seconds / kMoveSeconds)));
  if (total > 0) {
    for (size_t i = 1; i < points.size(); ++i) {
      float length = hf::Vector2::Distance(points[i - 1], points[i]);
      // Rounded per segment, so the sum may differ from `frames`: 0.5 s is 30 moves, but segments
      // of 100 and 300 pixels get 8 and 23.
      int n = std::max(1, int(std::lround(frames * length / total)));
      for (int k = 1; k <= n; ++k)
        steps_.push_back({Step_::Move, hf::Vector2::Lerp(points[i - 1], points[i], float(k) / float(n)), 0, k == n});
    }
  } else {
    // A single point, or points that all coincide, has no length to divide by, so the stroke
    // becomes a hold.
    steps_.push_back({Step_::Wait, points.front(), seconds});
  }
  steps_.push_back({Step_::Up, points.back()});
}

void GestureQueue::Cancel() {
  steps_.clear();
  // Released at the last point sent, so the pointer does not jump.
  if (held_) steps_.push_back({Step_::Up, last_});
}

void GestureQueue::Step(hf::InputState& input, float dt) {
  // Time spent behind pending events is not counted towards a wait or a stroke.
  if (input.HasPendingEvents() || steps_.empty()) return;
  Step_& s = steps_.front();
  switch (s.kind) {
    case Step_::Wait:
      waited_ += dt;
      if (waited_ + 1e-6f >= s.seconds) {
        waited_ = 0;
        steps_.pop_front();
      }
      return;
    case Step_::Down: input.QueueDown(s.at); held_ = true; ahead_ = 0; break;
    case Step_::Move: {
      // A frame longer than a move skips the moves it covers, up to the next corner.
      ahead_ = std::min(ahead_ + dt - kMoveSeconds, 0.5f);
      // Copied because `s` refers to the front step, which the pop destroys.
      Step_ to = s;
      steps_.pop_front();
      // With a 0.05 s frame starting from zero, `ahead_` is about 0.033: two moves are skipped and
      // the third is sent.
      while (ahead_ >= kMoveSeconds - 1e-6f && !to.corner && !steps_.empty() && steps_.front().kind == Step_::Move) {
        to = steps_.front();
        steps_.pop_front();
        ahead_ -= kMoveSeconds;
      }
      ahead_ = std::max(ahead_, 0.0f);
      input.QueueMove(to.at);
      last_ = to.at;
      return;
    }
    case Step_::Up: input.QueueUp(s.at); held_ = false; break;
  }
  last_ = s.at;
  steps_.pop_front();
}

// ------------------------------------------------------------------ gauges

bool GaugeTimer::ShouldPress(float value) {
  const bool seen = haveLast_;
  const float change = value - last_;
  last_ = value;
  haveLast_ = true;
  const float lands = value + change * float(ahead_), later = lands + change;
  // The first value after a reset has no valid change, so it never triggers a press.
  if (!seen || !Inside(lands)) return false;
  if (Inside(value)) return true;
  const float middle = (low_ + high_) / 2;
  // With a window of 40 to 60 and a change of 8, a value of 26 lands at 42 but the next frame's
  // would land at 50, so it waits; at 34 it lands at 50 and presses.
  return !Inside(later) || std::fabs(later - middle) >= std::fabs(lands - middle);
}

// ------------------------------------------------------------------ rubbing

bool WorldPointOfUv(const hf::PaintSurface& surface, hf::Vector2 uv, hf::Vector3& world) {
  auto mesh = surface.PaintedMesh();
  if (!mesh || mesh->uvs.size() != mesh->positions.size() || !surface.GetNode()) return false;
  const auto& idx = mesh->indices;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    hf::Vector2 a = mesh->uvs[idx[t]], b = mesh->uvs[idx[t + 1]], c = mesh->uvs[idx[t + 2]];
    float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    // A triangle with no area in texture space would divide by zero below.
    if (std::fabs(d) < 1e-12f) continue;
    float wa = ((b.y - c.y) * (uv.x - c.x) + (c.x - b.x) * (uv.y - c.y)) / d;
    float wb = ((c.y - a.y) * (uv.x - c.x) + (a.x - c.x) * (uv.y - c.y)) / d;
    float wc = 1 - wa - wb;
    // The small tolerance keeps points on an edge shared by two triangles from falling between
    // them.
    if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
    hf::Vector3 local =
        mesh->positions[idx[t]] * wa + mesh->positions[idx[t + 1]] * wb + mesh->positions[idx[t + 2]] * wc;
    world = surface.GetNode()->TransformPoint(local);
    return true;
  }
  return false;
}

namespace {
constexpr int kScan = 24;  // cells along each side of the coarse scan

hf::Vector2 CellUv(int x, int y) { return {(float(x) + 0.5f) / kScan, (float(y) + 0.5f) / kScan}; }

bool WantsRub(const hf::PaintSurface& s, hf::Vector2 uv) { return s.CountsAt(uv) && !s.IsPaintedAt(uv); }
}  // namespace

bool FindUnpainted(const hf::PaintSurface& surface, hf::Vector3& world) {
  for (int y = kScan - 1; y >= 0; --y)
    for (int x = 0; x < kScan; ++x)
      if (WantsRub(surface, CellUv(x, y)) && WorldPointOfUv(surface, CellUv(x, y), world)) return true;
  return false;
}

std::vector<hf::Vector2> RubStroke(const hf::PaintSurface& surface, int points) {
  // Rows of the scan that still want rubbing, each row's span on screen, joined as a zig-zag.
  std::vector<hf::Vector2> out;
  bool leftToRight = true;
  // Checked between rows, and a row adds up to two points, so the result can exceed `points` by
  // one: asking for 5 can give 6.
  for (int y = kScan - 1; y >= 0 && int(out.size()) < points; --y) {
    std::vector<hf::Vector2> row;
    for (int x = 0; x < kScan; ++x) {
      hf::Vector2 uv = CellUv(x, y);
      hf::Vector3 world;
      hf::Vector2 screen;
      if (WantsRub(surface, uv) && WorldPointOfUv(surface, uv, world) && ScreenPointOfWorld(world, screen))
        row.push_back(screen);
    }
    if (row.empty()) continue;
    if (!leftToRight) std::reverse(row.begin(), row.end());
    // Flipped only for rows that gave points, so empty rows do not break the zig-zag.
    leftToRight = !leftToRight;
    out.push_back(row.front());
    if (row.size() > 1) out.push_back(row.back());
  }
  return out;
}

// ------------------------------------------------------------------ drop slots

hf::Node* DropRayTarget(hf::Vector3 origin, hf::Vector3 direction, float length) {
  hf::RaycastHit hit;
  // The mask has only bit 9 set, so colliders on other layers do not block the ray.
  if (!hf::Physics::Raycast(origin, direction, hit, length, 1u << 9)) return nullptr;
  return hit.node;
}

}  // namespace autoplay
