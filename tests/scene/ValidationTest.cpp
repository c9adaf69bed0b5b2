/*
 * Checks that scene validation returns load errors and component faults as lines that start with
 * the scene's file, without logging them or making a scene live. Some tests point the content root
 * at another fixture folder. That needs no undoing, because SetUp sets it again before each test.
 */
#include "SceneTestSupport.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneValidation.h"

using namespace hf;
using namespace scenetest;

namespace {

class ValidationTest : public SceneTest {};

TEST_F(ValidationTest, CollectsLoadErrorsAndEveryComponentsFaultsFromEveryScene) {
  Assets::SetContentRoot(FixtureRoot("validate"));
  // No engine: the runner brings its own.
  std::vector<std::string> faults = SceneValidation::Run();
  // Order counts: First before Second, and within Second the load error before the component's
  // fault. Lonely therefore gives two lines, since a load error doesn't stop its validation.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "scenes/First.json: /Hidden/Bare: needs a child \"Handle\"",
                        "scenes/Second.json: /Lonely: Probe.cuont: unknown field (did you mean \"count\"?)",
                        "scenes/Second.json: /Lonely: needs a child \"Hook\"",
                    }));
  EXPECT_TRUE(logged.empty()) << "the caller prints the faults";
}

TEST_F(ValidationTest, AFaultNamingTextWithControlCharactersIsOneLine) {
  Engine engine;
  SceneLoadResult r = LoadSceneText(
      R"({"nodes": [{"name": "Ba\nre", "components": [{"type": "Needy", "wants": "Ha\u0085ndle"}]}]})", "scenes/T.json",
      "T", 1);
  ASSERT_TRUE(r.scene);
  ValidationReport report;
  // Becomes the start of each fault line.
  report.file = "scenes/T.json";
  r.scene->GetRoot(0)->GetComponent<Needy>()->Validate(report);
  // The JSON escapes load as real control characters, in the node's name and in `wants`, and the
  // report writes both back as escapes.
  EXPECT_EQ(report.Faults(), (std::vector<std::string>{R"(scenes/T.json: /Ba\nre: needs a child "Ha\u0085ndle")"}));
}

TEST_F(ValidationTest, AMissingSceneListIsAFault) {
  Assets::SetContentRoot(FixtureRoot("nowhere"));
  std::vector<std::string> faults = SceneValidation::Run();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_TRUE(faults[0].starts_with("scenes/scenes.json: cannot open ")) << faults[0];
}

TEST_F(ValidationTest, ValidatesTheSceneWithoutMakingItLive) {
  Engine engine;
  hftest::Calls().Clear();
  std::vector<std::string> faults = SceneValidation::RunFile("scenes/Level01.json", "Level01", 1);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(hftest::Calls().calls.empty());
  // RunFile loaded Level01, yet the engine's own active scene is still empty.
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
}

}  // namespace
