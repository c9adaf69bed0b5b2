/*
 * Drives SceneManager through immediate loads and loads spread over frames. An asynchronous load
 * advances only while the engine steps, so the tests step it and watch progress, completion and
 * the active scene. Three records back this up: Calls() for component callbacks, `trace` for scene
 * activations and `logged` for errors. Tests clear them after the setup load where they compare
 * whole lists.
 */
#include "SceneTestSupport.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"

using namespace hf;
using namespace scenetest;
using hftest::Calls;

namespace {

class SceneManagerTest : public SceneTest {
 protected:
  // The base SetUp sets the content folder and the log sink that loading relies on. The trace sink
  // added here captures this fixture; the base TearDown removes it before the fixture is
  // destroyed.
  void SetUp() override {
    SceneTest::SetUp();
    Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  }
  Engine engine;
  std::vector<std::string> trace;

  /// Steps until the operation is done; false if it never gets there.
  bool RunUntilDone(SceneLoadOperation& op, int maxFrames = 30) {
    // A finished operation costs no frame. A failed one does not count as done, so it uses up
    // maxFrames and gives false.
    for (int i = 0; i < maxFrames && !op.IsDone(); ++i) engine.Step();
    return op.IsDone();
  }
};

TEST_F(SceneManagerTest, TheListGivesCountNamesAndFiles) {
  EXPECT_EQ(SceneManager::Get().SceneCount(), 5);
  auto list = SceneList::Current();
  EXPECT_EQ(list->NameOf(4), "Build");
  // Five scenes have indexes 0 to 4; one past the end gives an empty name.
  EXPECT_EQ(list->NameOf(5), "");
  EXPECT_EQ(list->IndexOf("Level02"), 2);
  EXPECT_EQ(SceneList::FileOf("Level02"), "scenes/Level02.json");
}

// No frame is stepped here: the scene is active and its components are awake by the time LoadScene
// returns.
TEST_F(SceneManagerTest, ImmediateLoadActivatesAtOnceAndTracesIt) {
  auto& sm = SceneManager::Get();
  auto op = sm.LoadScene(0);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(sm.ActiveSceneName(), "Boot");
  EXPECT_EQ(sm.ActiveSceneBuildIndex(), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"0.000 scene 0 Boot"}));
  EXPECT_EQ(Calls().calls,
            (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "boot.Awake", "boot.OnEnable"}));
}

TEST_F(SceneManagerTest, HeldLoadStopsAtNinetyPercentThenActivatesAtTheEndOfTheFrameItIsAllowed) {
  auto& sm = SceneManager::Get();
  sm.LoadScene(0);
  // A small limit spreads the load over enough frames for its progress to be observed.
  sm.SetNodesPerFrame(2);
  Calls().Clear();
  trace.clear();

  auto op = sm.LoadSceneAsync(1, false);
  EXPECT_EQ(op->SceneName(), "Level01");
  EXPECT_EQ(op->Progress(), 0.0f);
  std::vector<float> progress;
  for (int i = 0; i < 20; ++i) {
    engine.Step();
    progress.push_back(op->Progress());
  }
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 0.9f);
  auto firstHeld = std::find(progress.begin(), progress.end(), 0.9f) - progress.begin();
  // The index counts from 0, so at least three frames must end below 0.9.
  EXPECT_GE(firstHeld, 3) << "the work is spread over several frames";
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(sm.ActiveSceneName(), "Boot");
  // Boot keeps updating while the load is held, so the log is not empty; only an Awake would
  // betray the new scene.
  for (auto& c : Calls().calls) EXPECT_EQ(c.find("Awake"), std::string::npos) << "nothing of the new scene runs: " << c;
  EXPECT_TRUE(trace.empty());

  Calls().Clear();
  // Giving permission does not switch scenes by itself; the next Step does, after the old scene's
  // Update and end of frame.
  op->SetAllowSceneActivation(true);
  engine.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(sm.ActiveSceneName(), "Level01");
  EXPECT_EQ(sm.ActiveSceneBuildIndex(), 1);
  // The frame runs to its end first; then the old scene goes (the kept node stays) and the
  // new one is created in execution order.
  EXPECT_EQ(Calls().calls,
            (std::vector<std::string>{"keeper.Update", "boot.Update", "boot.EndOfFrame", "boot.OnDisable",
                                      "boot.OnDestroy", "manager.Awake", "manager.OnEnable", "base.Awake",
                                      "base.OnEnable", "fridge.Awake", "fridge.OnEnable"}));
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_TRUE(trace[0].ends_with(" scene 1 Level01")) << trace[0];
  EXPECT_TRUE(engine.PersistentScene().Find("/Keeper"));
  EXPECT_FALSE(engine.ActiveScene().Find("/Bar"));

  Calls().Clear();
  engine.Step();
  EXPECT_EQ(Calls().calls.front(), "manager.Start");
}

TEST_F(SceneManagerTest, PlainLoadActivatesByItselfAlsoWithTimeStoppedAndCanReloadTheActiveScene) {
  auto& sm = SceneManager::Get();
  sm.LoadScene(2);
  // A Ptr turns false when its node is destroyed, where a raw pointer would dangle.
  Ptr<Node> before(engine.ActiveScene().Find("/Two"));
  ASSERT_TRUE(before);
  // Loading must advance by frames, not by scaled time, or it would never finish here.
  Time::SetTimeScale(0);
  auto op = sm.LoadSceneAsync(sm.ActiveSceneBuildIndex());
  EXPECT_TRUE(op->AllowSceneActivation());
  ASSERT_TRUE(RunUntilDone(*op));
  EXPECT_EQ(sm.ActiveSceneName(), "Level02");
  EXPECT_FALSE(before) << "the old copy is destroyed";
  EXPECT_TRUE(engine.ActiveScene().Find("/Two"));
  EXPECT_TRUE(trace.back().ends_with(" scene 2 Level02"));
}

TEST_F(SceneManagerTest, LoadsRunOneAfterAnother) {
  auto& sm = SceneManager::Get();
  sm.LoadScene(0);
  auto held = sm.LoadSceneAsync(1, false);
  auto after = sm.LoadSceneAsync(2);
  // The second load may activate freely, yet stays at 0 because the held one occupies the queue.
  engine.RunFrames(10);
  EXPECT_EQ(held->Progress(), 0.9f);
  EXPECT_EQ(after->Progress(), 0.0f) << "waits for the load before it";
  held->SetAllowSceneActivation(true);
  engine.Step();
  EXPECT_EQ(sm.ActiveSceneName(), "Level01");
  ASSERT_TRUE(RunUntilDone(*after));
  EXPECT_EQ(sm.ActiveSceneName(), "Level02");
}

TEST_F(SceneManagerTest, LoadsThatCannotHappenSayOnceAndChangeNothing) {
  auto& sm = SceneManager::Get();
  sm.LoadScene(0);
  logged.clear();
  // An index outside the list fails at once, without a frame. Clearing `logged` each round shows
  // that each attempt logs exactly one line.
  for (int index : {99, -1}) {
    auto op = sm.LoadSceneAsync(index);
    EXPECT_TRUE(op->Failed());
    std::vector<std::string> want{"scene " + std::to_string(index) + " is not in the scene list (0..4)"};
    EXPECT_EQ(op->Errors(), want);
    EXPECT_EQ(logged, want);
    logged.clear();
  }
  // Listed, but its file is missing.
  auto ghost = sm.LoadSceneAsync(3);
  // A listed scene is accepted at first; the missing file is discovered while frames run. Failed
  // and IsDone stay distinct: the operation has ended, but nothing was activated.
  engine.RunFrames(5);
  EXPECT_TRUE(ghost->Failed());
  EXPECT_FALSE(ghost->IsDone());
  std::vector<std::string> want{"scenes/Ghost.json: cannot open " + FixtureRoot("content") + "/scenes/Ghost.json"};
  EXPECT_EQ(ghost->Errors(), want);
  EXPECT_EQ(logged, want);
  EXPECT_EQ(sm.ActiveSceneName(), "Boot");
  EXPECT_TRUE(engine.ActiveScene().Find("/Bar"));
  EXPECT_TRUE(sm.LoadScene(3)->Failed());
  EXPECT_EQ(sm.ActiveSceneName(), "Boot");

  auto next = sm.LoadSceneAsync(4);
  EXPECT_TRUE(RunUntilDone(*next)) << "a failed load does not block the next";
  EXPECT_EQ(sm.ActiveSceneName(), "Build");
}

}  // namespace
