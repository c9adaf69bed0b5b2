// The look of a win: one burst of the done effect, thrown at the viewer, and a
// short scale punch of the task's model that always ends where it started.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/data/Validation.h"
#include "engine/render/MeshRenderer.h"
#include "flow/FlowSupport.h"
#include "game/flow/BalloonRise.h"
#include "support/Cases.h"

namespace hftest {
namespace {

class DoneEffectTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    LoadLevel();
    // A model placed off the origin, turned and scaled, as a room's models are.
    model = engine.CreateNode("FridgeModel");
    model->SetLocalPosition(basePos);
    model->SetLocalEulerAngles({0, 30, 0});
    model->SetLocalScale(baseScale);
    // Its body stands above its origin, as a cabinet on the floor does.
    hf::Node* body = model->CreateChild("Body");
    body->SetLocalPosition({0, 0.9f, 0});
    body->AddComponent<hf::MeshRenderer>()->SetMesh(hf::Primitives::Cube());
    fridge->winModel = model;
    ClearTrace();
  }
  int Bursts(TestTask* task) { return task->GetNode()->Find("DonePosition")->ChildCount(); }
  void ExpectAtRest() {
    EXPECT_EQ(model->LocalPosition(), basePos);
    EXPECT_EQ(model->LocalScale(), baseScale);
  }

  const hf::Vector3 basePos{5.25f, 0.2f, 1.1f};
  const hf::Vector3 baseScale{0.8f, 0.8f, 0.8f};
  hf::Node* model = nullptr;
};

TEST_F(DoneEffectTest, AWinThrowsOneBurstAtTheViewerAndASecondWinNone) {
  Tap(fridge->GetNode());
  ASSERT_TRUE(fridge->Win());
  EXPECT_FALSE(fridge->Win());
  ASSERT_EQ(Bursts(fridge), 1);
  hf::Node* burst = fridge->GetNode()->Find("DonePosition")->GetChild(0);
  hf::Vector3 toEye = (hf::Camera::Main()->GetNode()->Position() - burst->Position()).Normalized();
  EXPECT_GT(hf::Vector3::Dot(burst->Forward(), toEye), 0.5f) << "thrown towards the camera";
  EXPECT_GT(burst->Forward().y, toEye.y + 0.3f) << "and up, to fall in front of the task";
  Seconds(3);
  EXPECT_EQ(Bursts(fridge), 1) << "nothing more comes of the win later";
}

TEST_F(DoneEffectTest, ATaskRestoredDoneShowsItsDoneLookWithoutABurst) {
  hf::Prefs::SetString("Level01Fridge_0", R"({"levelType":0,"isDone":true,"chooseIndex":0})");
  hf::SceneManager::Get().LoadScene(1);
  fridge = Task("Fridge");
  engine.Step();
  EXPECT_EQ(fridge->doneLook, "Default");
  EXPECT_EQ(Bursts(fridge), 0);
}

struct PunchCase : hftest::Case {
  double untilCut;  // seconds after the win before the cut, below the punch's length
  enum Cut { None, StopTask, DestroyModel } cut;
};
std::ostream& operator<<(std::ostream& os, const PunchCase& c) { return os << c.name; }

using PunchTest = hftest::Rows<DoneEffectTest, PunchCase>;

TEST_P(PunchTest, TheModelSwellsAndEndsExactlyAsItWas) {
  const PunchCase& c = GetParam();
  Tap(fridge->GetNode());
  fridge->Win();
  Seconds(c.untilCut);
  EXPECT_GT(model->LocalScale().x, baseScale.x * 1.05f) << "swollen mid-punch";
  EXPECT_NE(model->LocalPosition(), basePos) << "about its middle, not its origin";
  switch (c.cut) {
    case PunchCase::None: break;
    case PunchCase::StopTask: fridge->StopTask(); break;
    case PunchCase::DestroyModel:
      engine.Destroy(model);
      engine.Step();
      Seconds(0.5);
      return;  // nothing left to check but that nothing broke
  }
  if (c.cut == PunchCase::StopTask) ExpectAtRest();
  Seconds(0.5);
  ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Punch, PunchTest,
                         ::testing::Values(PunchCase{"runs_to_its_end", 0.15, PunchCase::None},
                                           PunchCase{"stopped_with_the_task", 0.1, PunchCase::StopTask},
                                           PunchCase{"model_destroyed_mid_punch", 0.1, PunchCase::DestroyModel}),
                         hftest::CaseName());

// The coffee machine's hopper walls are colliders and nothing drawn: they must keep
// still while the machine swells, or the beans resting on them are shoved about.
TEST_F(DoneEffectTest, ThePunchLeavesPartsThatAreOnlySolidWhereTheyAre) {
  hf::Node* solid = model->CreateChild("Solid");
  hf::Node* wall = solid->CreateChild("Wall");
  wall->SetLocalPosition({0.3f, 0.5f, 0});
  wall->AddComponent<hf::BoxCollider>()->size = {0.02f, 0.2f, 0.2f};
  // A drawer: drawn and tapped, it swells with the rest.
  hf::Node* drawer = model->CreateChild("Drawer");
  drawer->SetLocalPosition({0, 0.4f, 0.2f});
  drawer->AddComponent<hf::MeshRenderer>()->SetMesh(hf::Primitives::Cube());
  drawer->AddComponent<hf::BoxCollider>();
  hf::Node* body = model->Find("Body");
  const hf::Vector3 wallAt = wall->Position(), wallScale = wall->LossyScale(), bodyScale = body->LossyScale(),
                    drawerScale = drawer->LossyScale();
  Tap(fridge->GetNode());
  fridge->Win();
  Seconds(0.15);
  EXPECT_EQ(wall->Position(), wallAt);
  EXPECT_EQ(wall->LossyScale(), wallScale);
  EXPECT_GT(body->LossyScale().x, bodyScale.x * 1.05f) << "what is drawn swells";
  EXPECT_GT(drawer->LossyScale().x, drawerScale.x * 1.05f) << "drawn and solid swells too";
  Seconds(0.5);
  EXPECT_EQ(body->LossyScale(), bodyScale);
  EXPECT_EQ(drawer->LossyScale(), drawerScale);
}

TEST_F(DoneEffectTest, AWinModelThatHoldsTheTasksViewIsAFault) {
  hf::ValidationReport ok;
  fridge->Validate(ok);
  EXPECT_TRUE(ok.Ok());
  fridge->winModel = fridge->GetNode()->Parent();  // the task list: the task and its camera point inside
  hf::ValidationReport bad;
  fridge->Validate(bad);
  EXPECT_EQ(bad.Faults().size(), 2u);
}

}  // namespace
}  // namespace hftest

namespace hftest {
namespace {

TEST(BalloonRiseTest, ABalloonRisesIntoItsPlaceAndRisesAgainWhenShownAgain) {
  hf::Engine engine{nullptr, 3};
  hf::Node* models = engine.CreateNode("Models");
  models->SetActive(false);
  hf::Node* node = models->CreateChild("Balloon1");
  node->SetLocalPosition({1, 3, 0.5f});
  auto* balloon = node->AddComponent<BalloonRise>();
  balloon->riseHeight = 2;
  balloon->riseSeconds = 1;
  balloon->delay = 0.5f;
  balloon->swayDegrees = 0;
  models->SetActive(true);
  EXPECT_EQ(node->LocalPosition(), (hf::Vector3{1, 1, 0.5f})) << "starts below its place";
  engine.RunSeconds(0.45);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 1) << "waits for its turn";
  engine.RunSeconds(1.1);
  EXPECT_NEAR(node->LocalPosition().y, 3, balloon->bobHeight + 1e-3f) << "arrived, bobbing about its place";
  EXPECT_EQ(balloon->RestPosition(), (hf::Vector3{1, 3, 0.5f}));
  models->SetActive(false);
  EXPECT_EQ(node->LocalPosition(), (hf::Vector3{1, 3, 0.5f})) << "hidden in its place";
  models->SetActive(true);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 1) << "shown again, it rises again from the same start";
}

}  // namespace
}  // namespace hftest
