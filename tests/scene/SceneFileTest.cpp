/*
 * Loads well-formed scenes and checks what the returned scene holds: node properties, component
 * fields, and references bound by path. Loading only builds the scene; component callbacks wait
 * until the engine is given it through ActivateScene. A table of JSON fragments, each put into the
 * same small scene, covers the kinds of value a Probe field can take. The last test drives
 * SceneLoader by hand, where the others load in one call.
 */
#include <functional>

#include "SceneTestSupport.h"
#include "engine/scene/SceneLoader.h"
#include "support/Cases.h"

using namespace hf;
using namespace scenetest;

namespace {

class SceneFileTest : public SceneTest {
 protected:
  Engine engine;
};

TEST_F(SceneFileTest, NestedNodesGetTheirPropertiesAndReferencesBindByPath) {
  SceneLoadResult r = LoadSceneFile("scenes/Nested.json", "Nested", 7);
  ASSERT_TRUE(r.scene);
  // The message is only evaluated when the check fails, so front() is called only when there is an
  // error to show.
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  Scene& s = *r.scene;
  EXPECT_EQ(s.Name(), "Nested");
  EXPECT_EQ(s.BuildIndex(), 7);
  EXPECT_FALSE(s.IsLive());

  Node* room = s.Find("/Room");
  Node* shelf = s.Find("/Room/Shelf");
  Node* box = s.Find("/Room/Shelf/Box");
  Node* lamp = s.Find("/Lamp");
  // Stops here if a path finds nothing, since the lines below dereference all four nodes.
  ASSERT_TRUE(room && shelf && box && lamp);
  EXPECT_EQ(room->Tag(), "Broken");
  EXPECT_EQ(room->Layer(), 9);
  EXPECT_EQ(room->LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(room->LocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(room->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(lamp->LocalEulerAngles().x, 330, 1e-3) << "angles read back in [0, 360)";
  // Box's own flag is on, but its parent Shelf is off, so Box is not active in the hierarchy. The
  // two answers must differ here.
  EXPECT_FALSE(shelf->ActiveSelf());
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_FALSE(box->ActiveInHierarchy());
  EXPECT_FALSE(lamp->GetComponent<Marker>()->Enabled());

  auto* roomProbe = room->GetComponent<Probe>();
  auto* boxProbe = box->GetComponent<Probe>();
  EXPECT_EQ(roomProbe->target.Get(), box) << "relative, two levels down";
  EXPECT_EQ(roomProbe->other.Get(), lamp->GetComponent<Marker>()) << "absolute, component of the node";
  ASSERT_EQ(roomProbe->targets.size(), 3u);
  EXPECT_EQ(roomProbe->targets[0].Get(), room) << "\".\" is the owner";
  EXPECT_EQ(roomProbe->targets[1].Get(), shelf);
  EXPECT_EQ(roomProbe->targets[2].Get(), box);
  EXPECT_EQ(boxProbe->target.Get(), shelf) << "\"..\" is the parent";
  EXPECT_EQ(boxProbe->other.Get(), lamp->GetComponent<Marker>()) << "up past the root and down again";
}

TEST_F(SceneFileTest, NoComponentCallbackRunsUntilTheEngineActivatesTheScene) {
  SceneLoadResult r = LoadSceneText(
      R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}, {"type": "EarlyRecorder", "label": "e"}]}]})",
      "scenes/T.json", "T", 1);
  ASSERT_TRUE(r.scene);
  // SetUp cleared the shared call list, so an entry here could only come from this test.
  EXPECT_TRUE(hftest::Calls().calls.empty());
  // The scene is moved into the engine, so r.scene must not be used after this. EarlyRecorder
  // stands second in the JSON yet is called first, and it gets both Awake and OnEnable before the
  // other gets Awake. The labels in the calls show that the fields were already set.
  engine.ActivateScene(std::move(r.scene));
  // Fields are set before creation, and creation follows execution order.
  EXPECT_EQ(hftest::Calls().calls, (std::vector<std::string>{"e.Awake", "e.OnEnable", "a.Awake", "a.OnEnable"}));
}

struct FieldCase : hftest::Case {
  // Goes straight after a comma inside the component object, so it needs at least one member and
  // no trailing comma.
  const char* fields;  // JSON members added to {"type": "Probe"}
  std::function<bool(const Probe&)> holds;
};

using FieldKinds = hftest::Rows<SceneFileTest, FieldCase>;

TEST_P(FieldKinds, ValueIsReadByTheFieldsDeclaredType) {
  // The child M with a Marker is there for the reference cases: "M" from node A and "/A/M" from
  // the root reach the same node, and `other` binds to its Marker.
  std::string text = std::string(R"({"nodes": [{"name": "A", "components": [{"type": "Probe", )") + GetParam().fields +
                     R"(}], "children": [{"name": "M", "components": [{"type": "Marker"}]}]}]})";
  SceneLoadResult r = LoadSceneText(text, "scenes/T.json", "T", 1);
  ASSERT_TRUE(r.scene);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  // The pointer is into r.scene, so r must outlive the call to `holds`.
  const Probe* p = r.scene->Find("/A")->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_TRUE(GetParam().holds(*p)) << GetParam().fields;
}

// Floats are mostly compared with ==, which works because values such as 1.25 and 0.5 are exact in
// binary. The number 3 is the value of Mood::Cross, so name and number must give the same result.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, FieldKinds,
    ::testing::Values(
        FieldCase{"NegativeWholeNumber", R"("count": -3)", [](const Probe& p) { return p.count == -3; }},
        FieldCase{"WholeNumberWrittenWithADecimalPoint", R"("count": 4.0)", [](const Probe& p) { return p.count == 4; }},
        FieldCase{"Float", R"("speed": 1.25)", [](const Probe& p) { return p.speed == 1.25f; }},
        FieldCase{"Bool", R"("flag": true)", [](const Probe& p) { return p.flag; }},
        FieldCase{"Text", R"("label": "Check")", [](const Probe& p) { return p.label == "Check"; }},
        FieldCase{"Vector3", R"("offset": [1, -2, 0.5])",
                  [](const Probe& p) {
                    return p.offset == Vector3{1, -2, 0.5f};
                  }},
        FieldCase{"Vector2", R"("size": [1080, 1920])",
                  [](const Probe& p) {
                    return p.size == Vector2{1080, 1920};
                  }},
        FieldCase{"ColorInHex", R"("color": "#FF000080")",
                  [](const Probe& p) {
                    // The last pair of digits is alpha: hex 80 is 128, and 128 / 255 is about
                    // 0.502. That is not exact in binary, hence the tolerance.
                    return p.color.r == 1 && p.color.g == 0 && std::abs(p.color.a - 128 / 255.0f) < 1e-6f;
                  }},
        FieldCase{"ColorAsThreeNumbers", R"("color": [0, 0.5, 1])",
                  [](const Probe& p) {
                    // Three numbers leave out alpha, which comes out as 1.
                    return p.color == Color{0, 0.5f, 1, 1};
                  }},
        FieldCase{"EnumerationByName", R"("mood": "Cross")", [](const Probe& p) { return p.mood == Mood::Cross; }},
        FieldCase{"EnumerationByNumber", R"("mood": 3)", [](const Probe& p) { return p.mood == Mood::Cross; }},
        FieldCase{"ListOfNumbers", R"("numbers": [3, 1, 2])",
                  [](const Probe& p) {
                    return p.numbers == std::vector<int>{3, 1, 2};
                  }},
        FieldCase{"ListOfRecordsWithDefaults", R"("tints": [{"color": "#00FF00"}, {"weight": 0.5}])",
                  [](const Probe& p) {
                    // The first record leaves out its weight and keeps Tint's default of 1. The
                    // second leaves out its colour.
                    return p.tints.size() == 2 && p.tints[0].color.g == 1 && p.tints[0].weight == 1 &&
                           p.tints[1].weight == 0.5f;
                  }},
        FieldCase{"Asset", R"("blob": "hello")", [](const Probe& p) { return p.blob && p.blob->text == "hello"; }},
        FieldCase{"NodeByRelativePath", R"("target": "M")", [](const Probe& p) { return p.target && p.target->Name() == "M"; }},
        FieldCase{"ComponentByAbsolutePath", R"("other": "/A/M")", [](const Probe& p) { return p.other && p.other->GetNode()->Name() == "M"; }},
        FieldCase{"NoNode", R"("target": null)", [](const Probe& p) { return !p.target; }},
        FieldCase{"ListOfNodes", R"("targets": ["M", ".", "/A/M"])",
                  [](const Probe& p) {
                    // "." is the node that holds the Probe, here A.
                    return p.targets.size() == 3 && p.targets[0]->Name() == "M" && p.targets[1]->Name() == "A" &&
                           p.targets[2]->Name() == "M";
                  }},
        FieldCase{"EnabledFlag", R"("enabled": false, "count": 1)",
                  [](const Probe& p) { return !p.Enabled() && p.count == 1; }}),
    hftest::CaseName());

// Fader lists AlphaTarget before Component, so its Component part does not start at the object's
// address. A field written at an offset from the wrong base would land in other memory.
TEST_F(SceneFileTest, FieldsOfAComponentWhoseComponentPartIsNotFirstLandInTheRightPlace) {
  SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "A", "components": [{"type": "Fader", "alpha": 0.25}]}]})",
                                    "scenes/T.json", "T", 1);
  ASSERT_TRUE(r.scene);
  auto* f = r.scene->Find("/A")->GetComponent<Fader>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->alpha, 0.25f);
  // Reads the same field through the other base. The value 0.25 differs from the default of 1, so
  // an untouched field fails too.
  EXPECT_EQ(static_cast<AlphaTarget*>(f)->GetAlpha(), 0.25f);
}

TEST_F(SceneFileTest, StepsBuildABoundedNumberOfNodesAndProgressGrows) {
  std::string text = R"({"nodes": [)";
  // The comma goes before each node except the first, giving N0 to N9 with no trailing comma.
  for (int i = 0; i < 10; ++i) text += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) + R"("})";
  text += "]}";
  auto loader = SceneLoader::FromText(text, "scenes/T.json", "T", 1);
  std::vector<float> progress;
  int steps = 0;
  // Step returns true on the call that finishes, and the body does not run for that call. The
  // first call parses, the next two build 4 nodes each, and the fourth builds the last 2 and ends
  // the loop, so `steps` is 3.
  while (!loader->Step(4)) {
    progress.push_back(loader->Progress());
    ++steps;
  }
  // Parse, then 4 + 4 + 2 nodes.
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The last value recorded comes from before the finishing call, so it must still be below 1.
  // Exactly 1 appears only once the loader is done.
  EXPECT_LT(progress.back(), 1.0f);
  EXPECT_EQ(loader->Progress(), 1.0f);
  EXPECT_EQ(loader->TakeScene()->RootCount(), 10);
}

}  // namespace
