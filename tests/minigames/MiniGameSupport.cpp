/*
 * Builds a small level as JSON, loads it into a test engine and plays it through queued finger
 * input, with one engine step per event. SetUp points process-wide state (assets, prefs,
 * LocalData, log and trace sinks) at the running test and TearDown lets go of the sinks, the store
 * and the content root. LoadJson has to succeed before anything that uses `game`, `menu` or the
 * active scene. Trace lines collect in `trace`, which Autoplay watches to know when to stop, while
 * the fault checks walk the loaded scene and search the text of what its components report.
 */
#include "minigames/MiniGameSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/data/Validation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/audio/AudioSource.h"
#include "game/foundation/LocalData.h"
#include "game/minigames/AutoplayStrategy.h"
#include "game/services/AudioManager.h"

namespace hftest {

namespace {
const char* kBaseFile = HOMEFIX_TEST_FIXTURES "/minigames/LevelBase.json";

hf::Json Vec(hf::Vector3 v) { return hf::Json::array({v.x, v.y, v.z}); }

// Depth first: a node's own components report before its children's, so faults come out in
// hierarchy order. Active state is not looked at here.
void ValidateNode(const hf::Node* n, hf::ValidationReport& report) {
  for (auto& c : n->Components()) c->Validate(report);
  for (int i = 0; i < n->ChildCount(); ++i) ValidateNode(n->GetChild(i), report);
}
}  // namespace

void MiniGameTest::SetUp() {
  hf::Assets::SetContentRoot(HOMEFIX_CONTENT_DIR);
  hf::Assets::ClearCache();
  // The store lives as long as the test, not the scene: LoadJson leaves it in place, so a record
  // written with SetString is still there when a test loads the level again.
  hf::Prefs::Install(hf::PrefStore::InMemory());
  // These are statics that an earlier test in the same process may have changed, so they go back
  // to zero before a scene is loaded.
  LocalData::gameCount = 0;
  LocalData::curLevelIndex = 0;
  LocalData::levelRounds = 0;
  LocalData::levelList.clear();
  // Both sinks capture `this`, so TearDown has to clear them before the fixture is destroyed.
  hf::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  hf::Log::SetSink([this](bool isError, std::string_view line) {
    // Lines that are not errors are dropped, so `errors` can be compared without filtering.
    if (isError) errors.emplace_back(line);
  });
}

void MiniGameTest::TearDown() {
  hf::Trace::SetSink(nullptr);
  hf::Log::SetSink(nullptr);
  hf::Prefs::Install(nullptr);
  hf::Assets::SetContentRoot("");
  hf::Assets::ClearCache();
}

AudioManager* MiniGameTest::AddAudio() {
  hf::Node* n = engine.CreateNode("Audio");
  // The node stays inactive while it is put together, so the manager is activated only once
  // `audioSource` is assigned.
  n->SetActive(false);
  auto* first = n->AddComponent<hf::AudioSource>();
  first->playOnAwake = false;
  auto* audio = n->AddComponent<AudioManager>();
  audio->audioSource = first;
  n->SetActive(true);
  return audio;
}

// A task without a strategy gives false at once, before any tap. The whole trace is searched and
// loading does not empty it, so a matching line from earlier in the same test ends the loop before
// its first step.
bool MiniGameTest::Autoplay(LevelStatus* task, const std::string& until, double maxSeconds) {
  std::unique_ptr<AutoplayStrategy> player = AutoplayStrategies::For(*task);
  if (!player) return false;
  Tap(task->GetNode());
  // The limit is counted after the tap, whose two frames are not part of it, and in unscaled time.
  // With the default frame time, 10 seconds allow about 600 steps.
  const double end = engine.GetTime().unscaledTime + maxSeconds;
  while (!HasTrace(until) && engine.GetTime().unscaledTime < end) {
    // The strategy queues its input before the step, so the frame that follows sees it.
    player->Step(*task, engine.GetInput(), static_cast<float>(frameTime));
    engine.Step();
  }
  return HasTrace(until);
}

::testing::AssertionResult MiniGameTest::AutoplayWins(LevelStatus* task, double maxSeconds) {
  if (!task) return ::testing::AssertionFailure() << "no task";
  // This has to match the trace text: a task node named Barbell is awaited as "task Barbell won".
  const std::string won = "task " + task->GetNode()->Name() + " won";
  if (Autoplay(task, won, maxSeconds)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << won << "\" within " << maxSeconds << " s; "
                                       << ::testing::PrintToString(TraceOf("task"));
}

namespace {
hf::Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return hf::Json::parse(ss.str());
}
}  // namespace

hf::Json MiniGameTest::PrefabJson(const std::string& name) {
  return ReadJson(hf::Assets::PathOf("prefabs/" + name + ".json"));
}

// Follows one name per round: for "A/B" it finds A, moves `start` to 2, finds B and ends at the
// path's size. An empty path gives `node` itself, and among children of the same name the last one
// is taken. The result refers into `node`, so changing it changes the caller's JSON.
hf::Json& MiniGameTest::NodeAt(hf::Json& node, const std::string& path) {
  hf::Json* at = &node;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    hf::Json* next = nullptr;
    for (hf::Json& child : (*at)["children"])
      if (child["name"] == name) next = &child;
    if (!next) throw std::runtime_error("no node \"" + path + "\" in the fixture JSON");
    at = next;
    start = end == std::string::npos ? path.size() : end + 1;
  }
  return *at;
}

hf::Json MiniGameTest::SceneJson(const std::vector<Placement>& tasks) {
  hf::Json scene = ReadJson(kBaseFile);
  hf::Json& base = scene["nodes"][0];
  hf::Json* level = nullptr;
  for (hf::Json& child : base["children"])
    if (child["name"] == "Level") level = &child;
  for (const Placement& p : tasks) {
    if (!p.model.empty())
      scene["nodes"].push_back({{"prefab", p.model}, {"position", Vec(p.position)}, {"rotation", Vec(p.rotation)}});
    // A given node takes the place of the prefab reference, but the pose below is written in both
    // cases, so the placement's position and rotation win over those the node came with.
    hf::Json task = p.taskNode.is_null() ? hf::Json{{"prefab", p.task}} : p.taskNode;
    task["position"] = Vec(p.position);
    task["rotation"] = Vec(p.rotation);
    if (!p.set.is_null()) task["set"] = p.set;
    (*level)["children"].push_back(task);
  }
  return scene;
}

void MiniGameTest::Load(const std::vector<Placement>& tasks) { LoadJson(SceneJson(tasks)); }

// The assertions return only from this method, so a caller that goes on to use the scene wraps the
// call in ASSERT_NO_FATAL_FAILURE.
void MiniGameTest::LoadJson(const hf::Json& scene) {
  hf::SceneLoadResult result = hf::LoadSceneText(scene.dump(), "minigames/LevelBase.json", "MiniLevel", 1, false);
  ASSERT_TRUE(result.scene);
  // A scene that was built but reported load errors fails here, before it is activated.
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  engine.ActivateScene(std::move(result.scene));
  // Fetched again on every load, since a second load in one test brings new managers with its
  // scene.
  game = GameManager::Instance();
  menu = MenuManager::Instance();
  ASSERT_TRUE(game && menu);
  engine.Step();
}

hf::Vector2 MiniGameTest::ScreenPointOf(const hf::Node* n) const {
  auto* coll = n->GetComponent<hf::Collider>();
  hf::Vector3 p = hf::Camera::Main()->WorldToScreenPoint(coll ? coll->WorldCenter() : n->Position());
  return {p.x, p.y};
}

// The step right after queueing gives each event a frame of its own. Without it a press and its
// release could fall into the same frame.
void MiniGameTest::Down(hf::Vector2 at) {
  engine.GetInput().QueueDown(at);
  engine.Step();
}
void MiniGameTest::Up(hf::Vector2 at) {
  engine.GetInput().QueueUp(at);
  engine.Step();
}
void MiniGameTest::MoveTo(hf::Vector2 at) {
  engine.GetInput().QueueMove(at);
  engine.Step();
}
void MiniGameTest::Tap(hf::Vector2 at) {
  Down(at);
  Up(at);
}

void MiniGameTest::Click(const hf::Button* b) {
  ASSERT_TRUE(b);
  // Goes through the pointer path instead of calling the button's handler, so the click has to
  // reach the button on screen.
  Tap(hf::RectTransform::Of(b->GetNode())->ScreenCenter());
}

std::vector<std::string> MiniGameTest::Faults() {
  hf::ValidationReport report;
  report.file = "MiniLevel";
  hf::Scene& scene = engine.ActiveScene();
  for (int i = 0; i < scene.RootCount(); ++i) ValidateNode(scene.GetRoot(i), report);
  return report.Faults();
}

// A plain substring match: "Stains" would also pick up faults that mention "StainsKnife", so `own`
// must be specific enough for the scene.
std::vector<std::string> MiniGameTest::FaultsOf(const std::string& own) {
  std::vector<std::string> out;
  for (const std::string& f : Faults())
    if (f.find(own) != std::string::npos) out.push_back(f);
  return out;
}

void MiniGameTest::ExpectOnlyFault(const hf::Json& scene, const std::string& own, const std::string& fault) {
  ASSERT_NO_FATAL_FAILURE(LoadJson(scene));
  std::vector<std::string> faults = FaultsOf(own);
  // Has to be a fatal assertion, because the next line reads the first element.
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(fault), std::string::npos) << faults[0];
}

hf::Json SetFields(const std::string& component, hf::Json fields, const std::string& path) {
  // For the component Barbell and the default path this gives {".": {"components": {"Barbell":
  // fields}}}, the shape a placement's `set` expects.
  return {{path, {{"components", {{component, std::move(fields)}}}}}};
}

void MiniGameTest::ExpectFault(const hf::Json& scene, const std::string& own, const std::string& fault) {
  ASSERT_NO_FATAL_FAILURE(LoadJson(scene));
  std::vector<std::string> faults = FaultsOf(own);
  bool found = false;
  for (const std::string& f : faults) found = found || f.find(fault) != std::string::npos;
  EXPECT_TRUE(found) << "no fault holds \"" << fault << "\": " << ::testing::PrintToString(faults);
}

std::string DoneRecord(int levelType, int chooseIndex) {
  return R"({"levelType":)" + std::to_string(levelType) + R"(,"isDone":true,"chooseIndex":)" +
         std::to_string(chooseIndex) + "}";
}

}  // namespace hftest
