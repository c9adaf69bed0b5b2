/*
 * Checks which virtual camera is live: the one with the highest priority, or among equals the one
 * activated last. A table of changes is applied in order, and each entry builds on the state the
 * earlier ones left, so entries cannot be reordered on their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

using namespace hf;

namespace {

class LiveCamera : public ::testing::Test {
 protected:
  VirtualCamera* Make(const char* name, int priority, bool active = true) {
    Node* n = engine.CreateNode(name);
    // Set before the component is added, because a component added to an active node is enabled at
    // once and would count as activated.
    n->SetActive(active);
    auto* v = n->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  Engine engine;
};

TEST_F(LiveCamera, HighestPriorityWinsAndTheLatestActivatedBreaksTies) {
  EXPECT_EQ(VirtualCamera::Live(), nullptr);
  VirtualCamera* room = Make("RoomCamera", 10);
  VirtualCamera* game = Make("GameCamera", 10, false);
  Make("Overview", 1);
  VirtualCamera* cutscene = Make("Cutscene", 20, false);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* live;
  };
  const Step steps[] = {
      {"the only one of the top priority", [] {}, "RoomCamera"},
      // The level's hand-over: room off, game on (and the other order).
      {"game activated", [&] { game->GetNode()->SetActive(true); }, "GameCamera"},
      {"room deactivated", [&] { room->GetNode()->SetActive(false); }, "GameCamera"},
      {"room back: newest of equals", [&] { room->GetNode()->SetActive(true); }, "RoomCamera"},
      {"higher priority", [&] { cutscene->GetNode()->SetActive(true); }, "Cutscene"},
      {"its priority lowered", [&] { cutscene->priority = 5; }, "RoomCamera"},
      {"component disabled", [&] { room->SetEnabled(false); }, "GameCamera"},
      {"destroyed", [&] { Destroy(game->GetNode()); }, "Cutscene"},
      {"only the lowest left", [&] { cutscene->GetNode()->SetActive(false); }, "Overview"},
  };
  for (const Step& s : steps) {
    s.act();
    // A destroyed node goes at the end of the frame, so the live camera is asked for after a full
    // step.
    engine.Step();
    VirtualCamera* live = VirtualCamera::Live();
    ASSERT_TRUE(live) << s.what;
    EXPECT_EQ(live->GetNode()->Name(), s.live) << s.what;
    EXPECT_TRUE(live->IsLive()) << s.what;
  }
  // Game is destroyed, room disabled and cutscene inactive, so the director lists just Overview.
  EXPECT_EQ(CameraDirector::Get().VirtualCameras().size(), 1u);
}

}  // namespace
