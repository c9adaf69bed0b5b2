/*
 * Checks how materials are loaded by name, shared between renderers, changed at run time and
 * rejected when their files are broken. Files come from a fixture folder, while "gen:" names build
 * a material or texture from the name itself. Sharing is proved by comparing handles, not
 * contents: two loads must give the very same object. The last test fills a renderer from JSON
 * through the component registry, by the same kind of names.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace hf;

namespace {

class Materials : public ::testing::Test {
 protected:
  // The root has to be set before a material is loaded by file name. The macro must expand to a
  // string literal, because it is joined to "/render" at compile time.
  void SetUp() override { Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/render"); }
  Engine engine;
};

TEST_F(Materials, FileGivesColourLookTexturesAndNumbers) {
  auto room = Assets::Load<Material>("Room");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->look, MaterialLook::Lit);
  EXPECT_EQ(room->mainTextureScale, Vector2(2, 2));
  ASSERT_TRUE(room->MainTexture());
  EXPECT_EQ(room->MainTexture(), Assets::Load<Texture>("gen:solid:#336699")) << "textures resolve as shared assets";
  auto glass = Assets::Load<Material>("Glass");
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->look, MaterialLook::Transparent);
  EXPECT_FLOAT_EQ(glass->color.a, 0.5f);
  EXPECT_FLOAT_EQ(glass->GetFloat("_Glossiness"), 0.9f);
  // The second argument comes back when the material lacks the property. Using -1 tells that apart
  // from a stored 0.
  EXPECT_FLOAT_EQ(glass->GetFloat("_Metallic", -1), -1);
  EXPECT_FALSE(glass->MainTexture());
}

TEST_F(Materials, EitherNameOfAFileGivesTheOneSharedMaterial) {
  // The short name stands for the path under materials/, and both must lead to one cached object.
  // Otherwise a change made through one name would not show through the other.
  EXPECT_EQ(Assets::Load<Material>("Room"), Assets::Load<Material>("materials/Room.json"));
}

TEST_F(Materials, NewMainTextureOnASharedMaterialShowsInEveryRendererUsingIt) {
  auto room = Assets::Load<Material>("Room");
  std::vector<MeshRenderer*> renderers;
  for (const char* n : {"Wall", "Floor"}) {
    auto* r = engine.CreateNode(n)->AddComponent<MeshRenderer>();
    r->SetMesh(Assets::Load<Mesh>("primitive:plane"));
    // One renderer loads by each form of the name. Wrapping the literal in std::string makes this
    // compare text, not addresses.
    r->SetMaterial(Assets::Load<Material>(n == std::string("Wall") ? "Room" : "materials/Room.json"));
    renderers.push_back(r);
  }
  // Cloned before the texture changes, so the copy must not receive the new one.
  auto copy = room->Clone();
  auto tex = Assets::Load<Texture>("gen:checker:#ffffff:#000000:4@16");
  uint64_t before = room->version;
  room->SetTexture(Material::kMainTex, tex);
  EXPECT_GT(room->version, before);
  for (auto* r : renderers) EXPECT_EQ(r->DrawMaterial()->MainTexture(), tex);
  EXPECT_NE(copy->MainTexture(), tex) << "a clone keeps its own properties";
  EXPECT_EQ(copy->mainTextureScale, room->mainTextureScale);
  // Setting null removes the texture entry rather than storing an empty one.
  room->SetTexture(Material::kMainTex, nullptr);
  EXPECT_FALSE(renderers[0]->DrawMaterial()->HasTexture(Material::kMainTex));
}

TEST_F(Materials, GeneratedAndDefaultMaterials) {
  auto m = Assets::Load<Material>("gen:unlit:#ff8000");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->look, MaterialLook::Unlit);
  // Hex 80 is 128, so green is 128 / 255, about 0.502. The colour is kept as written; converted to
  // linear it would be about 0.216.
  EXPECT_NEAR(m->color.g, 128 / 255.0f, 1e-6f);
  auto* r = engine.CreateNode("Bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->DrawMaterial(), Material::Default()) << "a renderer without materials still draws";
}

TEST_F(Materials, BrokenMaterialFilesNameTheFileAndMember) {
  struct Case {
    // Only a fragment of the message, searched for anywhere in it, so the text before and after
    // may vary.
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"TypoMember", "TypoMember.json: unknown member \"colour\""},
      {"BadLook", "BadLook.json: look: unknown value \"Shiny\""},
      {"MissingTexture", "MissingTexture.json: textures: _MainTex: "},
      {"NoSuchMaterial", "materials/NoSuchMaterial.json: cannot open the file"},
      {"gen:shiny:#ffffff", "expected gen:lit:#RRGGBB"},
      {"gen:lit:white", "expected gen:lit:#RRGGBB"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Assets::Load<Material>(c.name, &err)) << c.name;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
  }
}

TEST_F(Materials, SceneFieldsOfARendererResolveMeshAndMaterialsByName) {
  const ComponentType* type = ComponentRegistry::Instance().Find("MeshRenderer");
  ASSERT_TRUE(type);
  auto* r = engine.CreateNode("Fridge")->AddComponent<MeshRenderer>();
  ReadContext ctx;
  // Mixes a material from a file with a generated one, and the first in the list is what
  // GetMaterial returns.
  Json j = Json::parse(R"({"mesh": "primitive:cube", "materials": ["Room", "gen:lit:#ffffff"]})");
  ASSERT_TRUE(ReadMembers(type->fields, r, j, ctx)) << ctx.error;
  EXPECT_EQ(r->GetMesh(), Assets::Load<Mesh>("primitive:cube"));
  ASSERT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->GetMaterial(), Assets::Load<Material>("Room"));

  // A fresh context keeps this error apart from the earlier read. Items count from 0, so "item 1"
  // is the second name, NoSuchMaterial.
  ReadContext bad;
  Json k = Json::parse(R"({"materials": ["Room", "NoSuchMaterial"]})");
  EXPECT_FALSE(ReadMembers(type->fields, r, k, bad));
  EXPECT_NE(bad.error.find("materials: item 1: "), std::string::npos) << bad.error;
  EXPECT_EQ(r->materials.size(), 2u) << "a bad list leaves the old one";
}

}  // namespace
