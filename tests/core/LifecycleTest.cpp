/*
 * Checks the order in which components get their callbacks as nodes are created, activated, copied
 * and destroyed and as scenes are replaced. Recorder components append a label and the callback's
 * name to one shared log, and a test clears that log, acts, and compares the whole sequence. Awake
 * and OnEnable run as soon as a component is live, Start waits for the next frame, and destruction
 * waits for the end of one. The last tests use small components of their own for copying, services
 * and per-frame hooks.
 */
#include <gtest/gtest.h>

#include "support/Recorder.h"

using namespace hf;
using hftest::Calls;
using hftest::EarlyRecorder;
using hftest::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // The log is shared between tests, so it must be emptied before each one.
  void SetUp() override { Calls().Clear(); }
  Engine engine;

  // On a live node Awake and OnEnable have already been logged under the default label when this
  // returns; tests that want just later calls clear the log first.
  Recorder* AddRecorder(Node* n, const std::string& label) {
    auto* r = n->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(LifecycleTest, AddedToLiveNodeCreatesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  Node* n = engine.CreateNode("A");
  auto* r = n->AddComponent<Recorder>();
  // Awake ran before the label could be set: it reports the default.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  r->label = "a";
  engine.Step();
  engine.Step();
  // Start runs once, in the first step and ahead of that step's Update.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, SceneActivationRunsCreationInExecutionOrderAndSkipsInactiveNodes) {
  auto scene = engine.NewScene("S", 1);
  Node* a = scene->CreateRoot("A");
  Node* hidden = scene->CreateRoot("Hidden");
  hidden->SetActive(false);
  Node* b = a->CreateChild("B");
  // Nothing runs while the scene is not live.
  a->AddComponent<Recorder>()->label = "late";
  // Added later and on a deeper node, yet it must come first below: execution order outranks both.
  b->AddComponent<EarlyRecorder>()->label = "early";
  hidden->AddComponent<Recorder>()->label = "hidden";
  EXPECT_TRUE(Calls().calls.empty());

  engine.ActivateScene(std::move(scene));
  // A component gets Awake and OnEnable as a pair before the next component gets its Awake.
  EXPECT_EQ(Calls().calls,
            (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
  Calls().Clear();
  // Both Starts run before the first Update, so an Update can count on the other component having
  // started.
  engine.Step();
  EXPECT_EQ(Calls().calls,
            (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update"}));

  // The inactive node's component waits until its node becomes active.
  Calls().Clear();
  engine.ActiveScene().Find("Hidden")->SetActive(true);
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationDoesNotRecreate) {
  Node* a = engine.CreateNode("A");
  Node* b = a->CreateChild("B");
  AddRecorder(b, "b");
  Calls().Clear();
  // B keeps its own active flag and is inactive only through its parent, which is why activating A
  // alone brings it back.
  a->SetActive(false);
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"b.OnDisable"}));
  Calls().Clear();
  engine.Step();
  EXPECT_TRUE(Calls().calls.empty()) << "a disabled component gets no Update";
  a->SetActive(true);
  // No second Awake: creation happens once in a component's life.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"b.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndPtrTurnsNull) {
  Node* a = engine.CreateNode("A");
  AddRecorder(a, "a");
  // Does not keep the node alive; it turns null when the node is destroyed.
  Ptr<Node> ref(a);
  // Gets Start out of the way so that it does not show up in the sequence below.
  engine.Step();
  Calls().Clear();
  engine.Destroy(a);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}))
      << "the frame still runs for it, then it goes";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  Node* a = engine.CreateNode("A");
  Ptr<Node> ref(a);
  // At 1/60 s a frame this falls due at about frame 30. The checks sit at frames 25 and 31, clear
  // of rounding at the boundary.
  engine.Destroy(a, 0.5f);
  engine.RunFrames(25);  // 0.4167 s
  EXPECT_TRUE(ref);
  engine.RunFrames(6);  // 0.5167 s
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisablingComponentStopsUpdatesAndReenableDoesNotRestart) {
  Node* a = engine.CreateNode("A");
  auto* r = AddRecorder(a, "a");
  engine.Step();
  Calls().Clear();
  r->SetEnabled(false);
  engine.Step();
  r->SetEnabled(true);
  engine.Step();
  // The disabled frame adds no Update, and the component does not get a second Start.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsRemapsInnerReferencesAndCreatesAtOnce) {
  Node* tmpl = engine.CreateNode("Template");
  Node* inner = tmpl->CreateChild("Inner");
  Node* outside = engine.CreateNode("Outside");
  auto* r = AddRecorder(tmpl, "t");
  r->speed = 7;
  r->target = inner;
  auto* r2 = AddRecorder(inner, "i");
  // One reference points inside the template and the other outside it. The first must be
  // redirected into the copy and the second left alone.
  r2->target = outside;
  tmpl->SetLocalPosition({1, 2, 3});
  Calls().Clear();

  Node* parent = engine.CreateNode("Parent");
  parent->SetLocalPosition({10, 0, 0});
  Node* copy = engine.Instantiate(tmpl, parent);
  auto* cr = copy->GetComponent<Recorder>();
  ASSERT_NE(cr, nullptr);
  EXPECT_EQ(cr->speed, 7);
  EXPECT_EQ(cr->label, "t");
  EXPECT_EQ(cr->target.Get(), copy->Find("Inner")) << "reference into the copy points into the copy";
  EXPECT_EQ(copy->Find("Inner")->GetComponent<Recorder>()->target.Get(), outside);
  // The local position is copied and then applies under the new parent: 10 + 1 = 11 in x.
  EXPECT_EQ(copy->Position(), (Vector3{11, 2, 3}));
  // The copied labels already appear in Awake, so fields are filled in before creation runs. With
  // AddComponent, Awake would still report the default label.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"t.Awake", "t.OnEnable", "i.Awake", "i.OnEnable"}));
}

TEST_F(LifecycleTest, ReplacingSceneDestroysOldButKeepsPersistentNodes) {
  Node* keep = engine.CreateNode("Keep");
  AddRecorder(keep, "keep");
  Node* go = engine.CreateNode("Go");
  AddRecorder(go, "go");
  engine.DontDestroyOnLoad(keep);
  Ptr<Node> keepRef(keep), goRef(go);
  Calls().Clear();
  // Replacing a scene destroys the old nodes within this call, without waiting for the end of a
  // frame.
  engine.ActivateScene(engine.NewScene("Next", 2));
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(goRef);
  // The kept node gets no callback at all, neither a disable nor a new enable.
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"go.OnDisable", "go.OnDestroy"}));
  EXPECT_EQ(engine.FindNode("Keep"), keep);
}

TEST_F(LifecycleTest, UpdateRunsByExecutionOrderThenCreationOrder) {
  Node* n = engine.CreateNode("N");
  AddRecorder(n, "first");
  // Added between the two plain recorders, so its place at the front can come only from its
  // execution order.
  auto* early = n->AddComponent<EarlyRecorder>();
  early->label = "early";
  AddRecorder(n, "second");
  engine.Step();
  Calls().Clear();
  engine.Step();
  EXPECT_EQ(Calls().calls, (std::vector<std::string>{"early.Update", "first.Update", "second.Update"}));
}

// Ignores the position and returns whatever node the test has set.
class FakePicker : public PointerPicker {
 public:
  Node* node = nullptr;
  Node* PickNode(Vector2) override { return node; }
};

TEST_F(LifecycleTest, PointerEventsGoToTheNodeThatGotTheDown) {
  Node* a = engine.CreateNode("A");
  AddRecorder(a, "a");
  FakePicker picker;
  picker.node = a;
  engine.SetPointerPicker(&picker);
  engine.Step();
  Calls().Clear();
  auto& in = engine.GetInput();
  in.QueueDown({10, 10});
  engine.Step();
  picker.node = nullptr;  // the pointer moved off the collider
  in.QueueMove({50, 50});
  engine.Step();
  in.QueueUp({50, 50});
  engine.Step();
  std::vector<std::string> pointer;
  for (auto& c : Calls().calls)
    if (c.find("Pointer") != std::string::npos) pointer.push_back(c);
  // Drag and up still reach A although the picker now finds nothing: the press decides the
  // receiver until the release.
  EXPECT_EQ(pointer, (std::vector<std::string>{"a.OnPointerDown", "a.OnPointerDrag", "a.OnPointerUp"}));
}

}  // namespace

using hftest::Recorder;
HF_REGISTER_COMPONENT(Recorder)
HF_REGISTER_COMPONENT(EarlyRecorder)

namespace {
struct Mixin {
  virtual ~Mixin() = default;
  // Left out of HF_FIELDS, so a copy keeps this initial value.
  int mixinValue = 3;
};
// Component is not the first base: copies must still address fields from the object's start.
class MixedComponent : public Mixin, public hf::Component {
  HF_COMPONENT(MixedComponent, hf::Component)
  HF_FIELDS(MixedComponent, amount, label)
 public:
  float amount = 1;
  std::string label = "a";
};
}  // namespace
HF_REGISTER_COMPONENT(MixedComponent)

namespace {
TEST(Instantiate, CopiesFieldsOfAComponentThatIsNotTheFirstBase) {
  hf::Engine e;
  hf::Node* t = e.CreateNode("T");
  auto* c = t->AddComponent<MixedComponent>();
  c->amount = 9;
  c->label = "copied";
  // Differs from the default, so copying the object's raw memory would show up as 5 below.
  c->mixinValue = 5;
  hf::Node* copy = e.Instantiate(t);
  auto* cc = copy->GetComponent<MixedComponent>();
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->amount, 9);
  EXPECT_EQ(cc->label, "copied");
  EXPECT_EQ(cc->mixinValue, 3) << "undeclared state is not copied";
}

// Grows the engine's set of services while the engine is calling their hooks, which would break a
// walk that relies on iterators staying valid.
class AddsServiceInHook : public hf::EngineService {
 public:
  struct Late : hf::EngineService {};
  void AfterUpdate(float, float) override {
    // Without this flag another Late would be added in each frame.
    if (!added) {
      added = true;
      hf::Engine::Current().AddService(std::make_unique<Late>());
    }
  }
  bool added = false;
};

TEST(Services, AServiceAddedFromAnotherServicesHookIsSafe) {
  hf::Engine e;
  e.AddService(std::make_unique<AddsServiceInHook>());
  // The first frame adds the service, and the later ones run with it in place.
  e.RunFrames(3);
  EXPECT_NE(e.GetService<AddsServiceInHook::Late>(), nullptr);
}
}  // namespace

// The engine calls a per-frame hook only on components whose class overrides it, so
// a hook overridden on the way down, or by a class without an id of its own, must
// still be found.
namespace {
std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}
class UpdatesOnly : public hf::Component {
  HF_COMPONENT(UpdatesOnly, hf::Component)
 protected:
  // TypeName() follows the declared id, so a subclass without its own logs under this class's
  // name.
  void Update() override { HookLog().push_back(std::string(TypeName()) + ".Update"); }
};
// Its own id, no hook of its own: the base's Update is its.
class InheritsUpdate : public UpdatesOnly {
  HF_COMPONENT(InheritsUpdate, UpdatesOnly)
};
// No id of its own: it answers to UpdatesOnly's, which knows nothing of this LateUpdate.
class LateWithoutAnId : public UpdatesOnly {
 protected:
  void LateUpdate() override { HookLog().push_back("LateWithoutAnId.LateUpdate"); }
};
// Has no Update, so it must be missing from the Update part of the frame.
class FixedAndLate : public hf::Component {
  HF_COMPONENT(FixedAndLate, hf::Component)
 protected:
  void FixedUpdate() override { HookLog().push_back("FixedAndLate.FixedUpdate"); }
  void LateUpdate() override { HookLog().push_back("FixedAndLate.LateUpdate"); }
};
}  // namespace
HF_REGISTER_COMPONENT(UpdatesOnly)
HF_REGISTER_COMPONENT(InheritsUpdate)
HF_REGISTER_COMPONENT(FixedAndLate)

namespace {
TEST(FrameHooks, EachComponentGetsTheHooksItsClassOrABaseOverrides) {
  hf::Engine e;
  hf::Node* n = e.CreateNode("N");
  n->AddComponent<UpdatesOnly>();
  n->AddComponent<InheritsUpdate>();
  n->AddComponent<LateWithoutAnId>();
  n->AddComponent<FixedAndLate>();
  e.GetTime().fixedDeltaTime = 1.0f / 60;  // one fixed step a frame
  // Start calls are over after this frame, and the log then covers one ordinary frame.
  e.Step();  // starts
  HookLog().clear();
  e.Step();
  // The fixed step comes first, then the Updates in creation order, then the LateUpdates. The
  // second UpdatesOnly.Update comes from LateWithoutAnId, which inherits that hook and also gets
  // its own LateUpdate.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"FixedAndLate.FixedUpdate", "UpdatesOnly.Update", "InheritsUpdate.Update",
                                                 "UpdatesOnly.Update", "LateWithoutAnId.LateUpdate",
                                                 "FixedAndLate.LateUpdate"}));
}
}  // namespace
