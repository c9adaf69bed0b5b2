/*
 * The scene helpers build on one another: MakeCanvas creates a root node, AddRect places a child
 * on it, and AddImage and AddButton put further components on that child. The pointer helpers
 * queue one input event and step the engine once, so its effects can be checked as soon as they
 * return.
 */
#pragma once
// Builds small UI scenes in code and plays the pointer on them.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hftest {

// The size is handed over as sizeDelta, which is added to the span of the anchors: -40 across a
// 1080-wide parent gives 1040. With the default anchors, which meet at the centre, it's simply the
// element's size.
struct Placement {
  hf::Vector2 anchorMin{0.5f, 0.5f};
  hf::Vector2 anchorMax{0.5f, 0.5f};
  hf::Vector2 pivot{0.5f, 0.5f};
  hf::Vector2 position{0, 0};
  hf::Vector2 size{100, 100};
};

inline hf::Canvas* MakeCanvas(hf::Engine& engine, const std::string& name, int sortingOrder = 0,
                              hf::CanvasRenderMode mode = hf::CanvasRenderMode::ScreenSpace) {
  hf::Node* n = engine.CreateNode(name);
  auto* rt = n->AddComponent<hf::RectTransform>();
  rt->sizeDelta = {1080, 1920};
  auto* c = n->AddComponent<hf::Canvas>();
  c->renderMode = mode;
  c->sortingOrder = sortingOrder;
  return c;
}

inline hf::RectTransform* AddRect(hf::Node* parent, const std::string& name, const Placement& p) {
  hf::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<hf::RectTransform>();
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->sizeDelta = p.size;
  // The position goes last, once the anchors, pivot and size it's measured against are in place.
  rt->SetAnchoredPosition(p.position);
  return rt;
}

/// A centred image of `size` at `position` (canvas units from the parent's centre).
inline hf::Image* AddImage(hf::Node* parent, const std::string& name, hf::Vector2 position, hf::Vector2 size) {
  Placement p;
  p.position = position;
  p.size = size;
  return AddRect(parent, name, p)->GetNode()->AddComponent<hf::Image>();
}

// The image shares the button's node and gives it something for the pointer to hit.
inline hf::Button* AddButton(hf::Node* parent, const std::string& name, hf::Vector2 position, hf::Vector2 size) {
  hf::Image* im = AddImage(parent, name, position, size);
  return im->GetNode()->AddComponent<hf::Button>();
}

/// Names of the hit nodes, front to back.
inline std::vector<std::string> HitNames(hf::Vector2 screen) {
  std::vector<std::string> out;
  for (auto& h : hf::UiSystem::Get().RaycastAll(screen)) out.push_back(h.node->Name());
  return out;
}

inline void Press(hf::Engine& e, hf::Vector2 p) {
  e.GetInput().QueueDown(p);
  e.Step();
}
inline void MoveTo(hf::Engine& e, hf::Vector2 p) {
  e.GetInput().QueueMove(p);
  e.Step();
}
inline void Release(hf::Engine& e, hf::Vector2 p) {
  e.GetInput().QueueUp(p);
  e.Step();
}
// Press and release are handled in two separate frames, so a tap advances the engine by two steps.
inline void Tap(hf::Engine& e, hf::Vector2 p) {
  Press(e, p);
  Release(e, p);
}

/// Collects error lines while alive.
struct ErrorCapture {
  std::vector<std::string> lines;
  ErrorCapture() {
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) lines.emplace_back(line);
    });
  }
  ~ErrorCapture() { hf::Log::SetSink(nullptr); }
};

}  // namespace hftest
