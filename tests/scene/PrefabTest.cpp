/*
 * Builds nodes from prefab JSON and checks the result against expected nodes, references and
 * callbacks. Two tests load a scene that holds prefab instances and inspect it without activating
 * it; the other three call Prefabs::Instantiate on a live Engine. The components write to the
 * shared Calls() log, which the base fixture clears in SetUp, so an expected list starts from
 * nothing. A test that looks at a second phase clears the log in between.
 */
#include "SceneTestSupport.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"

using namespace hf;
using namespace scenetest;
using hftest::Calls;
using hftest::Recorder;

namespace {

/// Logs, on creation, which nodes its references point at.
class Watcher : public Component {
  HF_COMPONENT(Watcher, Component)
  HF_FIELDS(Watcher, target, near)
 public:
  Ptr<Node> target;
  Ptr<Node> near;

 protected:
  // An unbound reference is logged as "nothing" instead of being dereferenced. A line such as
  // "watcher sees Shelf and Box" therefore proves that both references were bound, and the new box
  // attached to its parent, before Awake ran.
  void Awake() override {
    Calls().calls.push_back("watcher sees " + std::string(target ? target->Name() : "nothing") + " and " +
                            (near ? near->Name() : "nothing"));
  }
};
HF_REGISTER_COMPONENT(Watcher)

class PrefabTest : public SceneTest {
 protected:
  // As a member it is constructed before SetUp and destroyed after TearDown, when the log sink is
  // gone, so errors logged during its shutdown do not reach `logged`.
  Engine engine;
};

TEST_F(PrefabTest, LevelFileIsTheBasePrefabWithOverridesNestedPrefabsAndAppendedChildren) {
  SceneLoadResult r = LoadSceneFile("scenes/Level01.json", "Level01", 1);
  ASSERT_TRUE(r.scene);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  Scene& s = *r.scene;
  Node* level = s.Find("/Level");
  ASSERT_TRUE(level) << "the instance's name replaces the prefab's";
  EXPECT_FALSE(s.Find("/LevelBase"));
  EXPECT_EQ(level->GetComponent<Recorder>()->label, "base");
  EXPECT_EQ(s.Find("/Level/Cameras/RoomCamera")->LocalPosition(), (Vector3{0, 5, -10}));

  Node* menu = s.Find("/Level/Canvas/Menu");
  Node* skip = s.Find("/Level/Canvas/Menu/SkipBtn");
  Node* next = s.Find("/Level/Canvas/Menu/NextBtn");
  ASSERT_TRUE(menu && skip && next) << "the menu prefab inside the level base";
  EXPECT_FALSE(skip->ActiveSelf()) << "set from the level file";
  EXPECT_EQ(skip->GetComponent<Probe>()->count, 5) << "set from the level file";
  EXPECT_EQ(skip->GetComponent<Probe>()->label, "skip") << "not set, so the prefab's value stays";
  // These compare addresses, not names: the menu's references must point at the nodes and
  // components of this very scene.
  EXPECT_EQ(menu->GetComponent<Probe>()->target.Get(), skip);
  EXPECT_EQ(menu->GetComponent<Probe>()->other.Get(), next->GetComponent<Marker>());

  Node* fridge = s.Find("/Level/Tasks/Fridge");
  ASSERT_TRUE(fridge) << "children of the instance are appended";
  EXPECT_EQ(fridge->GetComponent<Recorder>()->target.Get(), menu) << "a scene node referring into the prefab";
  EXPECT_EQ(s.Find("/Manager")->GetComponent<Recorder>()->target.Get(), s.Find("/Level/Tasks"));
}

// DoorB stands between two plain doors on purpose of order: an override written into shared prefab
// data would show up in DoorC, which follows it in the file.
TEST_F(PrefabTest, EachInstanceBindsInsideItselfAndOverridesStayWithTheirInstance) {
  // In "set", "." addresses the instance's root and "Handle" a node below it. DoorB changes a
  // field of an existing component (count from 1 to 9), adds a Fader inside the prefab, and adds a
  // Marker to the root through its own "components".
  SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"prefab": "Door", "name": "DoorA", "position": [1, 0, 0]},
      {"prefab": "Door", "name": "DoorB", "position": [2, 0, 0],
       "set": {".": {"components": {"Probe": {"count": 9}}},
               "Handle": {"addComponents": [{"type": "Fader", "alpha": 0.5}]}},
       "components": [{"type": "Marker", "id": 3}]},
      {"prefab": "Door", "name": "DoorC"}
    ]})",
                                    "scenes/T.json", "T", 1);
  ASSERT_TRUE(r.scene);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  Scene& s = *r.scene;
  for (const char* door : {"/DoorA", "/DoorC"}) {
    Node* d = s.Find(door);
    ASSERT_TRUE(d) << door;
    Node* handle = d->Find("Handle");
    ASSERT_TRUE(handle) << door;
    EXPECT_EQ(d->GetComponent<Probe>()->count, 1) << door << ": another instance's override leaked";
    EXPECT_EQ(d->GetComponent<Probe>()->target.Get(), handle) << door;
    EXPECT_EQ(d->GetComponent<Probe>()->other.Get(), handle->GetComponent<Marker>()) << door;
    EXPECT_EQ(handle->GetComponent<Probe>()->target.Get(), d) << door;
    // The prefab has a Marker on the handle only, so one on the root could come only from DoorB.
    EXPECT_FALSE(d->GetComponent<Marker>()) << door;
    EXPECT_FALSE(handle->GetComponent<Fader>()) << door;
  }
  Node* b = s.Find("/DoorB");
  Node* knob = s.Find("/DoorB/Handle");
  ASSERT_TRUE(b && knob);
  EXPECT_EQ(b->LocalPosition(), (Vector3{2, 0, 0}));
  EXPECT_EQ(b->GetComponent<Probe>()->count, 9);
  EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), knob);
  ASSERT_TRUE(b->GetComponent<Marker>());
  EXPECT_EQ(b->GetComponent<Marker>()->id, 3);
  ASSERT_TRUE(knob->GetComponent<Fader>());
  EXPECT_EQ(knob->GetComponent<Fader>()->alpha, 0.5f);
}

TEST_F(PrefabTest, InstantiateAtRunTimeSetsEverythingBeforeCreationThenCreatesInExecutionOrder) {
  Node* shelf = engine.CreateNode("Shelf");
  std::vector<std::string> errors;
  Node* box = Prefabs::Instantiate("Box", shelf, &errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Parent(), shelf);
  EXPECT_TRUE(box->ActiveInHierarchy());
  EXPECT_EQ(box->GetComponent<Recorder>()->target.Get(), box->Find("Lid"));
  // EarlyRecorder comes first by execution order, and each component gets Awake and OnEnable
  // together before the next one wakes. Start is absent because it waits for a frame.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"boxEarly.Awake", "boxEarly.OnEnable", "box.Awake", "box.OnEnable",
                                                     "lid.Awake", "lid.OnEnable", "watcher sees Shelf and Box"}));
  Calls().Clear();
  // With the log cleared, the first entry belongs to this frame, so Start has to come before any
  // Update.
  engine.Step();
  EXPECT_EQ(Calls().calls.front(), "boxEarly.Start");
}

TEST_F(PrefabTest, InstantiateWaitsForAnInactiveParentAndKeepsAnInactiveRootAsleep) {
  Node* shelf = engine.CreateNode("Shelf");
  shelf->SetActive(false);
  Node* box = Prefabs::Instantiate("Box", shelf);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_TRUE(Calls().calls.empty());
  // Activating the parent gives the same sequence as instantiating under an active one: creation
  // was only postponed.
  shelf->SetActive(true);
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"boxEarly.Awake", "boxEarly.OnEnable", "box.Awake", "box.OnEnable",
                                                     "lid.Awake", "lid.OnEnable", "watcher sees Shelf and Box"}));

  Calls().Clear();
  Node* sleeper = Prefabs::Instantiate("Sleeper");
  ASSERT_TRUE(sleeper);
  EXPECT_EQ(sleeper->Parent(), nullptr);
  EXPECT_EQ(engine.ActiveScene().Find("/Sleeper"), sleeper) << "no parent: a root of the active scene";
  EXPECT_FALSE(sleeper->ActiveSelf());
  EXPECT_TRUE(Calls().calls.empty());
  // Here the root's own flag is off, so no parent is involved and the node wakes only when
  // switched on itself.
  sleeper->SetActive(true);
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST_F(PrefabTest, InstantiatingAMissingPrefabGivesNullAndOneLine) {
  std::vector<std::string> errors;
  EXPECT_EQ(Prefabs::Instantiate("Nope", nullptr, &errors), nullptr);
  // The line starts with the path relative to the content folder and ends with the full one. The
  // caller's list and the error log must each receive it exactly once.
  std::vector<std::string> want{"prefabs/Nope.json: cannot open " + FixtureRoot("content") + "/prefabs/Nope.json"};
  EXPECT_EQ(errors, want);
  EXPECT_EQ(logged, want);
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
}

}  // namespace
