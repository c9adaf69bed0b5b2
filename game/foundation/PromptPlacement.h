#pragma once
// On a task's world-space start prompt: the prompt shows where the scene put it over its task,
// facing the player, drawn with the interface (sharp and in front of the room whatever the room is
// drawn at). A prompt cut by the screen's edge, or whose task is out of view, is moved inside the
// screen with an arrow toward its task; prompts that overlap make room for each other, the
// smallest move first. Everything is worked out afresh every frame from where the scene puts
// each prompt (the room turns), so a shift never accumulates.
//
// With the trace on, once the prompts have stood still for a moment after a level loads or after
// any of them was shown or moved, one line per visible prompt:
//   prompt <task node> <x0> <y0> <x1> <y1>
// in screen pixels (origin bottom left), the prompt's whole rectangle with its arrow.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

namespace prompts {

/// Where a prompt's arrow sits on its plate (none: the plate is over its task).
enum class ArrowSide { None = 0, Bottom = 1, Top = 2, Left = 3, Right = 4 };
HF_ENUM(ArrowSide, {"None", ArrowSide::None}, {"Bottom", ArrowSide::Bottom}, {"Top", ArrowSide::Top},
        {"Left", ArrowSide::Left}, {"Right", ArrowSide::Right})

struct Box {
  hf::Vector2 lo, hi;
  hf::Vector2 Size() const { return hi - lo; }
  hf::Vector2 Center() const { return (lo + hi) * 0.5f; }
  /// Closer than `gap` on both axes (edges `gap` apart do not overlap).
  bool Overlaps(const Box& o, float gap = 0) const {
    return lo.x < o.hi.x + gap && o.lo.x < hi.x + gap && lo.y < o.hi.y + gap && o.lo.y < hi.y + gap;
  }
  bool Inside(const Box& o) const { return lo.x >= o.lo.x && lo.y >= o.lo.y && hi.x <= o.hi.x && hi.y <= o.hi.y; }
};

/// One prompt to place, in screen pixels.
struct Wish {
  /// The plate (the prompt without its arrow).
  hf::Vector2 size;
  /// The plate's centre where the scene puts it.
  hf::Vector2 home;
  /// Where its task is (off the screen when out of view).
  hf::Vector2 task;
  bool taskInView = true;
};

struct Rules {
  /// The part of the screen prompts stay inside.
  Box room;
  /// Kept free between two prompts.
  float gap = 20;
  /// The arrow's length and width, as shares of the plate's height.
  float arrowLength = 0.42f, arrowWidth = 0.62f;
  /// A plate moved further than this share of its height from its place shows its arrow.
  float drift = 0.6f;
};

struct Spot {
  /// The plate's centre.
  hf::Vector2 centre;
  ArrowSide arrow = ArrowSide::None;
  /// The arrow's middle along its side, from the plate's centre.
  float arrowAt = 0;
  /// Plate and arrow.
  Box whole;
  /// The arrow alone (empty without one).
  Box arrowBox;
};

/// Places every prompt inside the room, apart from each other, each as near its home as it can.
std::vector<Spot> Place(const std::vector<Wish>& wishes, const Rules& rules);

}  // namespace prompts

class PromptPlacement : public hf::Component {
  HF_COMPONENT(PromptPlacement, hf::Component)

 public:
  /// Screen pixels of a 1080 x 1920 screen, scaled like the menu: free at the sides and the
  /// bottom, and along the top where the menu's buttons are.
  static constexpr float kMargin = 24, kTopMargin = 235;
  /// Readable sizes: screen pixels per canvas unit on a screen 1080 wide.
  static constexpr float kMinScale = 0.62f, kMaxScale = 0.9f;

  /// Where the prompt shows, plate and arrow, in screen pixels; none while it is not placed.
  std::optional<prompts::Box> Placed() const;
  prompts::ArrowSide Arrow() const { return placed_ ? spot_.arrow : prompts::ArrowSide::None; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PromptLayout;
  /// What this prompt asks for this frame; false without a camera or a rectangle.
  bool MakeWish(prompts::Wish& wish, float& scale) const;
  void Apply(const prompts::Spot& spot, float scale);
  /// Back into the room, not counted until placed again.
  void Unplace();

  bool placed_ = false;
  prompts::Spot spot_;
  hf::Ptr<hf::Node> arrow_;
};
