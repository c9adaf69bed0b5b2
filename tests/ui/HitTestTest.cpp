/*
 * Checks which UI elements lie under a screen point, listed from front to back, the reverse of the
 * drawing order. Most tests place overlapping images around the screen centre and compare the
 * names that the hit query returns. Two also move the pointer through the engine's input and ask
 * whether it is over the UI; a queued move needs a step before it counts.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Text.h"
#include "ui/UiTestScene.h"

using namespace hf;
using hftest::AddButton;
using hftest::AddImage;
using hftest::HitNames;
using hftest::MakeCanvas;

namespace {

using Names = std::vector<std::string>;
const Vector2 kCentre{540, 960};

class HitTest : public ::testing::Test {
 protected:
  Engine engine;
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Node* root = canvas->GetNode();
};

TEST_F(HitTest, LaterSiblingsAndChildrenAreInFrontOfEarlierOnes) {
  Image* back = AddImage(root, "Back", {0, 0}, {400, 400});
  AddImage(back->GetNode(), "BackChild", {0, 0}, {100, 100});
  AddImage(root, "Front", {0, 0}, {200, 200});
  EXPECT_EQ(HitNames(kCentre), (Names{"Front", "BackChild", "Back"}));
  // x 690 lies within Back, which covers 340 to 740, but outside Front (440 to 640) and BackChild
  // (490 to 590).
  EXPECT_EQ(HitNames({540 + 150, 960}), (Names{"Back"}));
  EXPECT_TRUE(HitNames({10, 10}).empty());
}

TEST_F(HitTest, HigherSortOrderIsInFrontAndScreenSpaceIsInFrontOfWorldSpace) {
  Node* camNode = engine.CreateNode("Camera");
  camNode->SetTag(Camera::kMainCameraTag);
  camNode->AddComponent<Camera>();
  // Its sort order of 99 beats every other canvas here, but screen space comes first, so its image
  // is still listed last.
  Canvas* world = MakeCanvas(engine, "World", 99, CanvasRenderMode::WorldSpace);
  world->GetNode()->SetPosition({0, 0, 5});
  // Shrinks the 100 x 100 image to 1 x 1 world units, at a distance of 5 from the camera's origin.
  world->GetNode()->SetLocalScale({0.01f, 0.01f, 0.01f});
  AddImage(world->GetNode(), "InRoom", {0, 0}, {100, 100});

  Canvas* top = MakeCanvas(engine, "Top", 5);
  Canvas* middle = MakeCanvas(engine, "Middle", 1);
  AddImage(root, "Base", {0, 0}, {300, 300});
  AddImage(top->GetNode(), "Popup", {0, 0}, {300, 300});
  AddImage(middle->GetNode(), "Panel", {0, 0}, {300, 300});
  EXPECT_EQ(HitNames(kCentre), (Names{"Popup", "Panel", "Base", "InRoom"}));
}

TEST_F(HitTest, NearerWorldSpaceElementsComeFirst) {
  Node* camNode = engine.CreateNode("Camera");
  camNode->SetTag(Camera::kMainCameraTag);
  camNode->AddComponent<Camera>();
  // Both canvases share sort order 0 and lie straight ahead of the camera, so their images overlap
  // at the screen centre and the depths 4 and 20 tell them apart.
  for (auto [name, z] : {std::pair{"Far", 20.0f}, std::pair{"Near", 4.0f}}) {
    Canvas* c = MakeCanvas(engine, name, 0, CanvasRenderMode::WorldSpace);
    c->GetNode()->SetPosition({0, 0, z});
    c->GetNode()->SetLocalScale({0.01f, 0.01f, 0.01f});
    AddImage(c->GetNode(), std::string(name) + "Image", {0, 0}, {100, 100});
  }
  EXPECT_EQ(HitNames(kCentre), (Names{"NearImage", "FarImage"}));
  // Without an event camera a world-space canvas cannot be hit.
  camNode->SetActive(false);
  EXPECT_TRUE(HitNames(kCentre).empty());
}

// Each row makes one change, checks two queries and undoes the change, so the next row starts
// again from a plain visible target. A new row needs an undo that restores everything it touched.
// Transparent or non-interactable elements still count as hits: they take the pointer even if
// nothing is seen or clicked.
TEST_F(HitTest, WhatCountsAsAHit) {
  Image* target = AddImage(root, "Target", {0, 0}, {200, 200});
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
    bool hit;
  };
  Node* n = target->GetNode();
  // Sits on the target's own node, so the group rows also show that a group governs the node it is
  // on, not just the children.
  auto* group = n->AddComponent<CanvasGroup>();
  std::vector<Case> cases{
      {"an opaque image", [] {}, [] {}, true},
      {"a fully transparent image", [&] { target->SetAlpha(0); }, [&] { target->SetAlpha(1); }, true},
      {"under a transparent canvas group", [&] { group->alpha = 0; }, [&] { group->alpha = 1; }, true},
      {"under a non-interactable group", [&] { group->interactable = false; }, [&] { group->interactable = true; },
       true},
      {"not a ray-cast target", [&] { target->raycastTarget = false; }, [&] { target->raycastTarget = true; }, false},
      {"under a group that lets rays through", [&] { group->blocksRaycasts = false; },
       [&] { group->blocksRaycasts = true; }, false},
      {"on an inactive node", [&] { n->SetActive(false); }, [&] { n->SetActive(true); }, false},
      {"disabled", [&] { target->SetEnabled(false); }, [&] { target->SetEnabled(true); }, false},
      {"scaled to nothing", [&] { n->SetLocalScale({0, 0, 0}); }, [&] { n->SetLocalScale({1, 1, 1}); }, false},
      {"on a disabled canvas", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }, false},
      {"on a canvas the pointer ignores", [&] { canvas->raycastable = false; }, [&] { canvas->raycastable = true; },
       false},
  };
  // The pointer is placed once, before the loop. No step runs between the rows, so IsPointerOverUi
  // has to reflect each change without waiting for another frame.
  engine.GetInput().QueueMove(kCentre);
  engine.Step();
  for (auto& c : cases) {
    c.change();
    EXPECT_EQ(!HitNames(kCentre).empty(), c.hit) << c.what;
    EXPECT_EQ(engine.IsPointerOverUi(), c.hit) << c.what << " (pointer at the centre)";
    c.undo();
  }
}

// The overlay has the same size as Behind and lies in front of it. Its group lets rays through for
// the overlay and for the child beneath it, so neither is listed.
TEST_F(HitTest, AGroupThatLetsRaysThroughRevealsWhatIsBehind) {
  AddImage(root, "Behind", {0, 0}, {400, 400});
  Image* overlay = AddImage(root, "Overlay", {0, 0}, {400, 400});
  overlay->GetNode()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  AddImage(overlay->GetNode(), "OverlayChild", {0, 0}, {100, 100});
  EXPECT_EQ(HitNames(kCentre), (Names{"Behind"}));
}

TEST_F(HitTest, EngineAsksTheUiWhetherThePointerIsOverIt) {
  AddImage(root, "Button", {0, 0}, {200, 200});
  engine.GetInput().QueueMove(kCentre);
  engine.Step();
  EXPECT_TRUE(engine.IsPointerOverUi());
  // Leaves the 200 x 200 image, which covers x 440 to 640 and y 860 to 1060.
  engine.GetInput().QueueMove({50, 50});
  engine.Step();
  EXPECT_FALSE(engine.IsPointerOverUi());
}

}  // namespace
