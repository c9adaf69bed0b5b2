/*
 * Checks what the render registry lists and what mesh renderers hand over for drawing. Each test
 * builds a small scene in its own Engine, changes nodes or components, and reads the result back
 * from the shared RenderRegistry or from the component. The SkinnedMeshRenderer tests all start
 * from TwoShapeMesh, whose deltas are simple enough to work out the blended vertices by hand. They
 * cover the blending itself, when it is recomputed, bad shape indices and validation.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Validation.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace hf;

namespace {

// Looks for the pointer itself in the registry's current list, which is fetched anew on each call
// so that it reflects the step just taken.
bool Listed(MeshRenderer* r) {
  auto& v = RenderRegistry::Get().Renderers();
  return std::find(v.begin(), v.end(), r) != v.end();
}

TEST(RenderRegistry, ListsARendererOnlyWhileItIsEnabledOnAnActiveNode) {
  Engine engine;
  Node* room = engine.CreateNode("Room");
  Node* fridge = room->CreateChild("Fridge");
  auto* r = fridge->AddComponent<MeshRenderer>();
  r->SetMesh(Primitives::Cube());
  struct Step {
    const char* what;
    void (*act)(Node* room, Node* fridge, MeshRenderer* r);
    bool visible;
  };
  // The steps run in order on the same nodes, each starting from the state the last one left, so
  // they cannot be reordered freely. The renderer's own switch and its node's active state are
  // separate conditions: switched off while its parent is inactive, it stays hidden when the
  // parent returns, until it is enabled again.
  const Step steps[] = {
      {"added to an active node", [](Node*, Node*, MeshRenderer*) {}, true},
      {"disabled", [](Node*, Node*, MeshRenderer* r) { r->SetEnabled(false); }, false},
      {"enabled", [](Node*, Node*, MeshRenderer* r) { r->SetEnabled(true); }, true},
      {"parent deactivated", [](Node* room, Node*, MeshRenderer*) { room->SetActive(false); }, false},
      {"disabled while hidden", [](Node*, Node*, MeshRenderer* r) { r->SetEnabled(false); }, false},
      {"parent back, still disabled", [](Node* room, Node*, MeshRenderer*) { room->SetActive(true); }, false},
      {"enabled again", [](Node*, Node*, MeshRenderer* r) { r->SetEnabled(true); }, true},
  };
  for (const Step& s : steps) {
    s.act(room, fridge, r);
    EXPECT_EQ(r->IsVisible(), s.visible) << s.what;
    EXPECT_EQ(Listed(r), s.visible) << s.what;
  }
  engine.Destroy(fridge);
  // The destroyed node is given one step before the list is checked. The check asks for an empty
  // list and leaves r alone, since the pointer is not to be used after the destruction.
  engine.Step();
  EXPECT_TRUE(RenderRegistry::Get().Renderers().empty()) << "a destroyed renderer leaves the list";
}

TEST(RenderRegistry, ListsLightsAndCountsTheFirstVisibleAsTheMainOne) {
  Engine engine;
  // A scene without lights has a null main light, so code that asks for it must be ready for that.
  EXPECT_EQ(RenderRegistry::Get().MainLight(), nullptr);
  Node* sun = engine.CreateNode("Sun");
  sun->SetEulerAngles({90, 0, 0});
  auto* a = sun->AddComponent<Light>();
  auto* b = engine.CreateNode("Lamp")->AddComponent<Light>();
  EXPECT_EQ(RenderRegistry::Get().MainLight(), a);
  EXPECT_NEAR(Vector3::Distance(a->Direction(), Vector3::Down()), 0, 1e-5f) << "pitched 90 degrees it shines down";
  sun->SetActive(false);
  // With the sun's node inactive its light leaves the list, and the lamp, added second, becomes
  // the first one and therefore the main light.
  EXPECT_EQ(RenderRegistry::Get().MainLight(), b);
  EXPECT_EQ(RenderRegistry::Get().Lights().size(), 1u);
}

TEST(MeshRendererBounds, FollowTheNodePose) {
  Engine engine;
  Node* n = engine.CreateNode("Box");
  // The unit cube's half sizes (0.5, 0.5, 0.5) become (1, 0.5, 0.5) when scaled and (0.5, 0.5, 1)
  // after the quarter turn. Around x = 10 that gives 9.5 to 10.5 along X and -1 to 1 along Z.
  n->SetPosition({10, 0, 0});
  n->SetLocalScale({2, 1, 1});
  n->SetEulerAngles({0, 90, 0});
  auto* r = n->AddComponent<MeshRenderer>();
  Vector3 lo, hi;
  EXPECT_FALSE(r->WorldBounds(lo, hi)) << "no mesh, no bounds";
  r->SetMesh(Primitives::Cube());
  ASSERT_TRUE(r->WorldBounds(lo, hi));
  // Turned a quarter about Y, the stretched X side now lies along Z.
  EXPECT_NEAR(lo.x, 9.5f, 1e-5f);
  EXPECT_NEAR(hi.x, 10.5f, 1e-5f);
  EXPECT_NEAR(lo.z, -1, 1e-5f);
  EXPECT_NEAR(hi.z, 1, 1e-5f);
}

// A strip of two vertices; shape 0 lifts both by (0, 2, 0) and turns their
// normals from +Z to +Y; shape 1 moves vertex 1 along X.
std::shared_ptr<Mesh> TwoShapeMesh() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  m->uvs = {{0, 0}, {1, 0}, {0, 1}};
  m->indices = {0, 2, 1};
  // A shape holds its name, then position deltas, then normal deltas, one per vertex. The normal
  // delta (0, 1, -1) added to (0, 0, 1) gives (0, 1, 0) at full weight.
  m->blendShapes.push_back({"Lift", {{0, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {{0, 1, -1}, {0, 1, -1}, {0, 0, 0}}});
  // The empty last list means that this shape leaves the normals as they are.
  m->blendShapes.push_back({"Stretch", {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, {}});
  return m;
}

TEST(SkinnedMesh, WeightsMoveVerticesByTheirShareOfEachShape) {
  Engine engine;
  auto* s = engine.CreateNode("Web")->AddComponent<SkinnedMeshRenderer>();
  s->SetMesh(TwoShapeMesh());
  struct Case {
    float lift, stretch;
    Vector3 v0, v1;
    Vector3 n0;
  };
  // At half weight the normal is (0, 0, 1) + 0.5 * (0, 1, -1) = (0, 0.5, 0.5), and normalising it
  // gives 0.7071 in both components.
  const float h = 0.70710678f;
  // Weights are percentages, and the shapes add up. With 100 and 50, vertex 1 is (1, 0, 0) + (0,
  // 2, 0) + 0.5 * (4, 0, 0) = (3, 2, 0).
  const Case cases[] = {
      {0, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
      {50, 0, {0, 1, 0}, {1, 1, 0}, {0, h, h}},
      {100, 0, {0, 2, 0}, {1, 2, 0}, {0, 1, 0}},
      {100, 50, {0, 2, 0}, {3, 2, 0}, {0, 1, 0}},
      {150, -20, {0, 2, 0}, {1, 2, 0}, {0, 1, 0}},  // clamped to 0..100
  };
  for (const Case& c : cases) {
    s->SetBlendShapeWeight(0, c.lift);
    s->SetBlendShapeWeight(1, c.stretch);
    auto d = s->DeformedMesh();
    ASSERT_TRUE(d);
    std::string where = "weights " + std::to_string(c.lift) + ", " + std::to_string(c.stretch);
    EXPECT_NEAR(Vector3::Distance(d->positions[0], c.v0), 0, 1e-5f) << where;
    EXPECT_NEAR(Vector3::Distance(d->positions[1], c.v1), 0, 1e-5f) << where;
    EXPECT_NEAR(Vector3::Distance(d->normals[0], c.n0), 0, 1e-5f) << where;
    // Vertex 2 has zero deltas in both shapes, so no weight may move it.
    EXPECT_EQ(d->positions[2], Vector3(0, 0, 1)) << where;
    EXPECT_EQ(d->indices, s->GetMesh()->indices);
    EXPECT_EQ(d->uvs, s->GetMesh()->uvs);
  }
  // The last case asked for 150 and -20; reading the weights back shows that the clamped values
  // are what is stored.
  EXPECT_FLOAT_EQ(s->GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(s->GetBlendShapeWeight(1), 0);
  EXPECT_EQ(s->RenderMesh(), s->DeformedMesh()) << "the renderer draws the deformed mesh";
  EXPECT_EQ(s->GetMesh()->positions[1], Vector3(1, 0, 0)) << "the shared mesh is never changed";
}

TEST(SkinnedMesh, RecomputesOnlyWhenAWeightOrTheMeshChanges) {
  Engine engine;
  auto* s = engine.CreateNode("Wallpaper")->AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(s->DeformedMesh(), nullptr);
  s->SetMesh(TwoShapeMesh());
  auto d = s->DeformedMesh();
  // The number is copied out because d stays the same object and is updated in place. Comparing
  // with d->version later would compare the mesh with itself.
  uint64_t v = d->version;
  EXPECT_EQ(s->DeformedMesh()->version, v) << "nothing changed";
  s->SetBlendShapeWeight(0, 0);
  EXPECT_EQ(s->DeformedMesh()->version, v) << "the same weight again";
  s->SetBlendShapeWeight(0, 5);
  EXPECT_GT(s->DeformedMesh()->version, v);
  v = s->DeformedMesh()->version;
  // This bypasses SetBlendShapeWeight, so DeformedMesh has to notice the new value by itself when
  // it is next called.
  s->blendShapeWeights[0] = 10;  // written directly, as a scene or tween may
  EXPECT_GT(s->DeformedMesh()->version, v);
  // A weight of 10 is a tenth of the lift of 2.
  EXPECT_NEAR(s->DeformedMesh()->positions[0].y, 0.2f, 1e-6f);
  v = s->DeformedMesh()->version;
  s->GetMesh()->positions[2] = {0, 0, 5};
  // Follows the edit to announce it, since positions is a plain field that was written directly.
  s->GetMesh()->MarkChanged();
  EXPECT_EQ(s->DeformedMesh()->positions[2], Vector3(0, 0, 5)) << "an edited mesh is picked up";
  EXPECT_GT(s->DeformedMesh()->version, v);
  EXPECT_EQ(s->DeformedMesh(), d) << "the same object throughout";
}

TEST(SkinnedMesh, UnknownShapeIndexIsReportedOnceAndIgnored) {
  Engine engine;
  auto* s = engine.CreateNode("SpiderWebReport")->AddComponent<SkinnedMeshRenderer>();
  s->SetMesh(TwoShapeMesh());
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors vector. It is removed before the checks,
  // because a failing ASSERT returns at once and would leave the reference dangling.
  Log::SetSink([&](bool e, std::string_view l) {
    if (e) errors.emplace_back(l);
  });
  s->SetBlendShapeWeight(2, 100);
  s->SetBlendShapeWeight(2, 100);
  s->SetBlendShapeWeight(-1, 100);
  Log::SetSink(nullptr);
  // Three calls give two lines: the repeated index 2 is reported once, and -1 counts as a bad
  // index of its own.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "/SpiderWebReport: SkinnedMeshRenderer: no blend shape 2 (the mesh has 2)");
  EXPECT_EQ(s->DeformedMesh()->positions[0], Vector3(0, 0, 0));
}

TEST(SkinnedMesh, ValidationWantsAMeshWithAShapePerWeight) {
  Engine engine;
  auto* s = engine.CreateNode("Web")->AddComponent<SkinnedMeshRenderer>();
  ValidationReport none;
  none.file = "Level01.json";
  s->Validate(none);
  ASSERT_EQ(none.Faults().size(), 1u);
  // A fault reads as the report's file, the node's path and then the problem.
  EXPECT_EQ(none.Faults()[0], "Level01.json: /Web: SkinnedMeshRenderer has no mesh");
  s->SetMesh(TwoShapeMesh());
  // Three weights against two shapes is one fault; the two weights set further down match and
  // pass. Each validation gets a fresh report, so earlier faults do not count again.
  s->blendShapeWeights = {0, 0, 100};
  ValidationReport extra;
  s->Validate(extra);
  ASSERT_EQ(extra.Faults().size(), 1u);
  EXPECT_NE(extra.Faults()[0].find("3 blend shape weights"), std::string::npos) << extra.Faults()[0];
  s->blendShapeWeights = {0, 100};
  ValidationReport ok;
  s->Validate(ok);
  EXPECT_TRUE(ok.Ok());
}

}  // namespace
