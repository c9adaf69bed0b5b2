#include "game/foundation/PromptPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/PromptArrow.h"

// ------------------------------------------------------------------ placing

namespace prompts {

namespace {

Box PlateAt(hf::Vector2 centre, hf::Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// The move that brings `b` inside `room` along one axis (centred when it is the larger).
float ClampAxis(float lo, float hi, float roomLo, float roomHi) {
  if (hi - lo > roomHi - roomLo) return (roomLo + roomHi) / 2 - (lo + hi) / 2;
  if (lo < roomLo) return roomLo - lo;
  if (hi > roomHi) return roomHi - hi;
  return 0;
}

hf::Vector2 ClampShift(const Box& b, const Box& room) {
  return {ClampAxis(b.lo.x, b.hi.x, room.lo.x, room.hi.x), ClampAxis(b.lo.y, b.hi.y, room.lo.y, room.hi.y)};
}

// The side of the plate facing the task, and where along it the arrow goes.
void AimArrow(Spot& s, const Wish& w, const Rules& rules) {
  const Box plate = PlateAt(s.centre, w.size);
  const float dx = w.task.x < plate.lo.x ? w.task.x - plate.lo.x : w.task.x > plate.hi.x ? w.task.x - plate.hi.x : 0;
  const float dy = w.task.y < plate.lo.y ? w.task.y - plate.lo.y : w.task.y > plate.hi.y ? w.task.y - plate.hi.y : 0;
  if (dx == 0 && dy == 0) {
    // The task is behind the plate: nothing to point at.
    s.arrow = ArrowSide::None;
    return;
  }
  const float h = w.size.y, half = rules.arrowWidth * h / 2, inset = 0.15f * h;
  if (std::fabs(dx) > std::fabs(dy)) {
    s.arrow = dx < 0 ? ArrowSide::Left : ArrowSide::Right;
    float room = std::max(0.0f, h / 2 - half - inset * 0.5f);
    s.arrowAt = std::clamp(w.task.y - s.centre.y, -room, room);
  } else {
    s.arrow = dy < 0 ? ArrowSide::Bottom : ArrowSide::Top;
    float room = std::max(0.0f, w.size.x / 2 - half - inset);
    s.arrowAt = std::clamp(w.task.x - s.centre.x, -room, room);
  }
}

void Measure(Spot& s, const Wish& w, const Rules& rules) {
  const Box plate = PlateAt(s.centre, w.size);
  s.whole = plate;
  s.arrowBox = {s.centre, s.centre};
  if (s.arrow == ArrowSide::None) return;
  const float len = rules.arrowLength * w.size.y, half = rules.arrowWidth * w.size.y / 2;
  const float along = (s.arrow == ArrowSide::Bottom || s.arrow == ArrowSide::Top ? s.centre.x : s.centre.y) + s.arrowAt;
  switch (s.arrow) {
    case ArrowSide::Bottom: s.arrowBox = {{along - half, plate.lo.y - len}, {along + half, plate.lo.y}}; break;
    case ArrowSide::Top: s.arrowBox = {{along - half, plate.hi.y}, {along + half, plate.hi.y + len}}; break;
    case ArrowSide::Left: s.arrowBox = {{plate.lo.x - len, along - half}, {plate.lo.x, along + half}}; break;
    default: s.arrowBox = {{plate.hi.x, along - half}, {plate.hi.x + len, along + half}}; break;
  }
  s.whole = {{std::min(plate.lo.x, s.arrowBox.lo.x), std::min(plate.lo.y, s.arrowBox.lo.y)},
             {std::max(plate.hi.x, s.arrowBox.hi.x), std::max(plate.hi.y, s.arrowBox.hi.y)}};
}

// The prompt with its plate wanted at `centre`: inside the room, with an arrow once it has moved
// off its task (or once it had one: an arrow that comes and goes would never let the others settle).
Spot Settle(const Wish& w, hf::Vector2 centre, bool keepArrow, const Rules& rules) {
  Spot s;
  s.centre = centre + ClampShift(PlateAt(centre, w.size), rules.room);
  bool arrow = keepArrow || !w.taskInView || (s.centre - w.home).Magnitude() > rules.drift * w.size.y;
  if (arrow) {
    // Twice: the clamp may move the plate along the side the arrow sits on.
    for (int i = 0; i < 2; ++i) {
      AimArrow(s, w, rules);
      Measure(s, w, rules);
      s.centre += ClampShift(s.whole, rules.room);
    }
  }
  Measure(s, w, rules);
  return s;
}

// How far `a` and `b` move (along `axis`, `a` by -share and `b` by +share of `need` in total)
// for `b` to clear `a` on the side `sign` says; false when the room has no space for it.
struct Move {
  int axis = 1;
  float forA = 0, forB = 0;
  float total = 0;
};

bool Separate(const Box& a, const Box& b, int axis, int sign, const Rules& rules, Move& out) {
  auto lo = [axis](const Box& x) { return axis == 0 ? x.lo.x : x.lo.y; };
  auto hi = [axis](const Box& x) { return axis == 0 ? x.hi.x : x.hi.y; };
  const float roomLo = lo(rules.room), roomHi = hi(rules.room);
  // b ends up above (sign +1) or below (-1) a, `gap` apart.
  float need = sign > 0 ? hi(a) + rules.gap - lo(b) : hi(b) + rules.gap - lo(a);
  if (need <= 0) return false;
  // Room each has to move its way.
  float spaceA = sign > 0 ? lo(a) - roomLo : roomHi - hi(a);
  float spaceB = sign > 0 ? roomHi - hi(b) : lo(b) - roomLo;
  spaceA = std::max(0.0f, spaceA);
  spaceB = std::max(0.0f, spaceB);
  if (spaceA + spaceB < need - 0.01f) return false;
  float forA = std::min(need / 2, spaceA);
  float forB = std::min(need - forA, spaceB);
  forA = need - forB;
  out.axis = axis;
  out.forA = -sign * forA;
  out.forB = sign * forB;
  out.total = need;
  return true;
}

// The smallest move that parts two overlapping prompts; false when none fits in the room.
bool SmallestMove(const Box& a, const Box& b, const Rules& rules, Move& best) {
  bool found = false;
  // Up and down first: on a tie a prompt keeps its place across the room.
  for (int axis : {1, 0})
    for (int sign : {1, -1}) {
      Move m;
      if (Separate(a, b, axis, sign, rules, m) && (!found || m.total < best.total - 0.01f)) {
        best = m;
        found = true;
      }
    }
  return found;
}

hf::Vector2 Along(int axis, float d) { return axis == 0 ? hf::Vector2{d, 0} : hf::Vector2{0, d}; }

}  // namespace

std::vector<Spot> Place(const std::vector<Wish>& wishes, const Rules& rules) {
  const size_t n = wishes.size();
  std::vector<Spot> spots(n);
  std::vector<bool> arrow(n);
  for (size_t i = 0; i < n; ++i) {
    spots[i] = Settle(wishes[i], wishes[i].home, false, rules);
    arrow[i] = spots[i].arrow != ArrowSide::None;
  }
  auto move = [&](size_t i, hf::Vector2 by) {
    spots[i] = Settle(wishes[i], spots[i].centre + by, arrow[i], rules);
    arrow[i] = arrow[i] || spots[i].arrow != ArrowSide::None;
  };

  // Part the overlapping pair with the smallest move, then look again.
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    Move best;
    size_t bi = 0, bj = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        if (!spots[i].whole.Overlaps(spots[j].whole, rules.gap - 0.01f)) continue;
        Move m;
        if (!SmallestMove(spots[i].whole, spots[j].whole, rules, m)) continue;
        if (!any || m.total < best.total) {
          best = m;
          bi = i;
          bj = j;
          any = true;
        }
      }
    if (!any) break;
    move(bi, Along(best.axis, best.forA));
    move(bj, Along(best.axis, best.forB));
  }

  // Whatever still overlaps (a crowd the pairwise moves keep pushing back) goes, in order, to the
  // nearest free place beside those already placed.
  for (size_t i = 1; i < n; ++i) {
    auto clashes = [&](const Spot& s) {
      for (size_t k = 0; k < i; ++k)
        if (s.whole.Overlaps(spots[k].whole, rules.gap - 0.01f)) return true;
      return false;
    };
    if (!clashes(spots[i])) continue;
    std::optional<Spot> pick;
    float pickCost = 0;
    for (size_t k = 0; k < i; ++k) {
      const Box& other = spots[k].whole;
      const Box& mine = spots[i].whole;
      const hf::Vector2 c = spots[i].centre;
      const hf::Vector2 tries[4] = {{c.x, c.y + other.hi.y + rules.gap - mine.lo.y},
                                    {c.x, c.y - (mine.hi.y + rules.gap - other.lo.y)},
                                    {c.x + other.hi.x + rules.gap - mine.lo.x, c.y},
                                    {c.x - (mine.hi.x + rules.gap - other.lo.x), c.y}};
      for (hf::Vector2 t : tries) {
        Spot s = Settle(wishes[i], t, true, rules);
        if (clashes(s)) continue;
        float cost = (s.centre - wishes[i].home).Magnitude();
        if (!pick || cost < pickCost) {
          pick = s;
          pickCost = cost;
        }
      }
    }
    if (pick) spots[i] = *pick;
  }
  return spots;
}

}  // namespace prompts

// ------------------------------------------------------------------ the frame's layout

// Places every visible prompt once a frame, after the cameras have moved, and traces where
// they stand once they stand still.
class PromptLayout : public hf::EngineService {
 public:
  static PromptLayout& Get() {
    hf::Engine& e = hf::Engine::Current();
    if (auto* s = e.GetService<PromptLayout>()) return *s;
    return *e.AddService(std::make_unique<PromptLayout>());
  }
  static PromptLayout* TryGet() {
    hf::Engine* e = hf::Engine::TryCurrent();
    return e ? e->GetService<PromptLayout>() : nullptr;
  }

  void Add(PromptPlacement* p) {
    for (auto& q : prompts_)
      if (q.Get() == p) return;
    prompts_.emplace_back(p);
  }
  void Remove(PromptPlacement* p) {
    std::erase_if(prompts_, [p](const hf::Ptr<PromptPlacement>& q) { return !q || q.Get() == p; });
  }

  // After the camera director (100), before anything draws.
  int ServiceOrder() const override { return 200; }
  void OnSceneActivated(hf::Scene&) override { traced_.clear(); }
  void LateStep(float, float unscaledDt) override;

 private:
  std::vector<hf::Ptr<PromptPlacement>> prompts_;
  // What the last frame showed, since when, and what the trace last said.
  std::vector<std::string> last_, traced_;
  double still_ = 0;
};

void PromptLayout::LateStep(float, float unscaledDt) {
  hf::Camera* cam = hf::Camera::Main();
  std::vector<PromptPlacement*> shown;
  std::vector<prompts::Wish> wishes;
  std::vector<float> scales;
  for (auto& p : prompts_) {
    PromptPlacement* prompt = p.Get();
    if (!prompt || !prompt->IsActiveAndEnabled()) continue;
    prompts::Wish w;
    float scale = 1;
    if (!cam || !prompt->MakeWish(w, scale)) {
      prompt->Unplace();
      continue;
    }
    shown.push_back(prompt);
    wishes.push_back(w);
    scales.push_back(scale);
  }
  std::vector<std::string> lines;
  if (!shown.empty()) {
    const hf::Engine& e = hf::Engine::Current();
    const float w = static_cast<float>(e.ScreenWidth()), h = static_cast<float>(e.ScreenHeight());
    // Scaled as the menu's canvas is, so the top margin keeps clear of its buttons.
    const float u = std::sqrt(w / 1080.0f * (h / 1920.0f));
    prompts::Rules rules;
    rules.room = {{PromptPlacement::kMargin * u, PromptPlacement::kMargin * u},
                  {w - PromptPlacement::kMargin * u, h - PromptPlacement::kTopMargin * u}};
    rules.gap *= u;
    std::vector<prompts::Spot> spots = prompts::Place(wishes, rules);
    for (size_t i = 0; i < shown.size(); ++i) {
      shown[i]->Apply(spots[i], scales[i]);
      const prompts::Box& b = spots[i].whole;
      const hf::Node* task = shown[i]->GetNode()->Parent();
      char text[160];
      std::snprintf(text, sizeof text, "%s %d %d %d %d", (task ? task->Name() : shown[i]->GetNode()->Name()).c_str(),
                    static_cast<int>(std::lround(b.lo.x)), static_cast<int>(std::lround(b.lo.y)),
                    static_cast<int>(std::lround(b.hi.x)), static_cast<int>(std::lround(b.hi.y)));
      lines.emplace_back(text);
    }
  }
  // Traced once they have stood still this long, so a turning room writes nothing until it stops.
  constexpr double kStill = 0.25;
  if (lines != last_) {
    last_ = lines;
    still_ = 0;
  } else {
    still_ += unscaledDt;
  }
  if (still_ >= kStill && lines != traced_) {
    traced_ = lines;
    for (const std::string& line : lines) hf::Trace::Emit("prompt", line);
  }
}

// ------------------------------------------------------------------ one prompt

void PromptPlacement::Start() {
  if (hf::Camera* main = hf::Camera::Main())
    if (auto* canvas = GetComponent<hf::Canvas>()) canvas->SetWorldCamera(main);
}

void PromptPlacement::OnEnable() { PromptLayout::Get().Add(this); }

void PromptPlacement::OnDisable() {
  if (PromptLayout* layout = PromptLayout::TryGet()) layout->Remove(this);
  Unplace();
}

void PromptPlacement::Unplace() {
  placed_ = false;
  if (auto* canvas = GetComponent<hf::Canvas>()) canvas->ReturnToRoom();
}

std::optional<prompts::Box> PromptPlacement::Placed() const {
  if (!placed_) return std::nullopt;
  return spot_.whole;
}

namespace {

// A point of the world on the screen; one behind the camera or off to its side lies far out
// in its direction, so that an arrow can point that way.
hf::Vector2 OnScreen(const hf::Camera& cam, hf::Vector3 world, bool& inView) {
  const hf::Engine& e = hf::Engine::Current();
  const float w = static_cast<float>(e.ScreenWidth()), h = static_cast<float>(e.ScreenHeight());
  hf::Vector3 s = cam.WorldToScreenPoint(world);
  const hf::Node* eye = cam.GetNode();
  if (s.z > cam.nearClipPlane) {
    inView = s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h;
    return {s.x, s.y};
  }
  inView = false;
  hf::Vector3 to = world - eye->Position();
  hf::Vector2 dir{hf::Vector3::Dot(to, eye->Right()), hf::Vector3::Dot(to, eye->Up())};
  float len = dir.Magnitude();
  if (len < 1e-6f) dir = {0, -1};
  else dir = dir / len;
  return hf::Vector2{w / 2, h / 2} + dir * (4 * (w + h));
}

}  // namespace

bool PromptPlacement::MakeWish(prompts::Wish& wish, float& scale) const {
  hf::Camera* cam = hf::Camera::Main();
  auto* rt = GetComponent<hf::RectTransform>();
  if (!cam || !rt) return false;
  const hf::Node* self = GetNode();
  const hf::UiRect r = rt->Rect();
  if (r.width <= 0 || r.height <= 0) return false;
  const hf::Matrix4 m = self->LocalToWorldMatrix();
  const hf::Vector3 centre = m.MultiplyPoint({r.Center().x, r.Center().y, 0});
  const float unit = m.MultiplyVector({1, 0, 0}).Magnitude();  // world units per canvas unit

  const hf::Engine& e = hf::Engine::Current();
  const float width = static_cast<float>(e.ScreenWidth());
  const float least = kMinScale * width / 1080.0f, most = kMaxScale * width / 1080.0f;
  bool plateInView = false;
  wish.home = OnScreen(*cam, centre, plateInView);
  hf::Vector3 at = cam->WorldToScreenPoint(centre);
  if (at.z > cam->nearClipPlane) {
    // As the room's perspective draws it, within readable sizes.
    hf::Vector3 side = cam->WorldToScreenPoint(centre + cam->GetNode()->Right() * unit);
    scale = std::clamp(hf::Vector2::Distance({side.x, side.y}, {at.x, at.y}), least, most);
  } else {
    scale = least;
  }
  // Never wider than the screen leaves room for.
  scale = std::min(scale, (width * 0.9f) / r.width);
  wish.size = {r.width * scale, r.height * scale};

  const hf::Node* task = self->Parent();
  hf::Vector3 taskAt = centre;
  if (task) {
    auto* box = task->GetComponent<hf::Collider>();
    taskAt = box ? box->WorldCenter() : task->Position();
  }
  wish.task = OnScreen(*cam, taskAt, wish.taskInView);
  return true;
}

void PromptPlacement::Apply(const prompts::Spot& spot, float scale) {
  auto* canvas = GetComponent<hf::Canvas>();
  auto* rt = GetComponent<hf::RectTransform>();
  if (!canvas || !rt) return;
  const hf::UiRect r = rt->Rect();
  canvas->PlaceOnScreen(spot.centre - r.Center() * scale, scale);
  spot_ = spot;
  placed_ = true;

  hf::Node* arrow = arrow_.Get();
  if (spot.arrow == prompts::ArrowSide::None) {
    if (arrow) arrow->SetActive(false);
    return;
  }
  if (!arrow) {
    arrow = GetNode()->CreateChild("Arrow");
    arrow->SetLayer(GetNode()->Layer());
    arrow->AddComponent<hf::RectTransform>();
    auto* look = arrow->AddComponent<PromptArrow>();
    look->raycastTarget = false;
    // The colour of the plate's rim when it has one, so the arrow reads as part of the prompt.
    hf::Node* rim = GetNode()->Find("Rim");
    auto* rimImage = rim ? rim->GetComponent<hf::Image>() : nullptr;
    look->color = rimImage ? rimImage->color : hf::Color{1.0f, 0.82f, 0.25f, 1};
    arrow_ = arrow;
  }
  arrow->SetActive(true);
  arrow->GetComponent<PromptArrow>()->side = spot.arrow;
  auto* art = arrow->GetComponent<hf::RectTransform>();
  art->anchorMin = art->anchorMax = art->pivot = {0.5f, 0.5f};
  art->sizeDelta = spot.arrowBox.Size() / scale;
  art->anchoredPosition = (spot.arrowBox.Center() - spot.centre) / scale;
}

HF_REGISTER_COMPONENT(PromptPlacement)
