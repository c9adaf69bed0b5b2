/*
 * Checks that a JSON description of a component method call can be read, bound to a node and
 * invoked. Read checks the component and method names and hands the target path to the context,
 * which answers through the bind callback. A call can therefore fail in two places: in Read, with
 * an error text, or later in binding, which leaves a call whose Invoke returns false.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneCall.h"

using namespace hf;

namespace {

class Menu : public Component {
  HF_COMPONENT(Menu, Component)
 public:
  int built = 0;
  void GotoBuild() { ++built; }
};

// Resolves paths at once against one scene, as a loader would after building it.
class NowContext : public ReadContext {
 public:
  explicit NowContext(Scene& s) : scene(s) {}
  Scene& scene;
  bool unresolved = false;
  // Binds before returning, so the target must already be in the scene when Read runs. One failed
  // bind leaves unresolved set for the life of the context.
  void DeferReference(std::string path, std::string, std::function<bool(Node*)> bind) override {
    if (!bind(scene.Find(path))) unresolved = true;
  }
};

TEST(SceneCall, ReadsBindsAndInvokes) {
  Engine e;
  auto* menu = e.CreateNode("Canvas")->CreateChild("Menu")->AddComponent<Menu>();
  NowContext ctx(e.ActiveScene());
  SceneCall call;
  Json j = Json::parse(R"({"target":"/Canvas/Menu","component":"Menu","method":"GotoBuild"})");
  ASSERT_TRUE(FieldCodec<SceneCall>::Read(j, call, ctx)) << ctx.error;
  EXPECT_FALSE(ctx.unresolved);
  EXPECT_TRUE(call.Invoke());
  EXPECT_EQ(menu->built, 1);
}

TEST(SceneCall, BadCallsAreErrorsNotCrashes) {
  Engine e;
  e.CreateNode("Plain");
  struct Case {
    const char* json;
    const char* error;
  };
  for (auto c : {Case{R"({"target":"/Plain","component":"Nope","method":"GotoBuild"})", "unknown component type"},
                 Case{R"({"target":"/Plain","component":"Menu","method":"Explode"})", "no operation"},
                 Case{R"({"target":"/Plain","component":"Menu"})", "needs a string"}, Case{"3", "expected"}}) {
    NowContext ctx(e.ActiveScene());
    SceneCall call;
    EXPECT_FALSE(FieldCodec<SceneCall>::Read(Json::parse(c.json), call, ctx)) << c.json;
    EXPECT_NE(ctx.error.find(c.error), std::string::npos) << ctx.error;
  }
  // Menu and GotoBuild are both registered, so Read succeeds. What fails is the bind, since Plain
  // carries no such component.
  NowContext ctx(e.ActiveScene());
  SceneCall call;
  ASSERT_TRUE(FieldCodec<SceneCall>::Read(
      Json::parse(R"({"target":"/Plain","component":"Menu","method":"GotoBuild"})"), call, ctx));
  EXPECT_TRUE(ctx.unresolved) << "the node has no Menu";
  EXPECT_FALSE(call.Invoke());
}

}  // namespace

// Makes Menu and GotoBuild known under the names used in the JSON above.
HF_REGISTER_COMPONENT(Menu)
HF_SCENE_METHODS(Menu, GotoBuild)
