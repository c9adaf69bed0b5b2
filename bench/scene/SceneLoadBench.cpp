// Loading a 500-node scene: parse, expand prefabs, build, bind references.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace {

// Its fields cover numbers, a string, a vector, a list and a node reference, so loading exercises
// each of those conversions.
class BenchItem : public hf::Component {
  HF_COMPONENT(BenchItem, hf::Component)
  HF_FIELDS(BenchItem, count, speed, label, offset, numbers, target)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  hf::Vector3 offset;
  std::vector<int> numbers;
  hf::Ptr<hf::Node> target;
};

class BenchMark : public hf::Component {
  HF_COMPONENT(BenchMark, hf::Component)
  HF_FIELDS(BenchMark, id)
 public:
  int id = 0;
};

}  // namespace

// The scene text names these types in its "type" entries, so the loader needs them registered.
HF_REGISTER_COMPONENT(BenchItem)
HF_REGISTER_COMPONENT(BenchMark)

namespace {

// One room: a node with 9 children, each with two components and a reference to its sibling.
std::string Room(int r) {
  std::string s = R"({"name": "Room)" + std::to_string(r) + R"(", "position": [1, 0, 2], "children": [)";
  for (int i = 0; i < 9; ++i) {
    if (i) s += ",";
    s += R"({"name": "Item)" + std::to_string(i) +
         R"(", "position": [0.5, 1, 0], "rotation": [0, 90, 0],)"
         R"( "components": [{"type": "BenchItem", "count": 3, "speed": 1.5, "label": "x", "offset": [1, 2, 3],)"
         R"( "numbers": [1, 2, 3], "target": "../Item)" +
         std::to_string((i + 1) % 9) +
         R"("},)"
         R"( {"type": "BenchMark", "id": )" +
         std::to_string(i) + "}]}";
  }
  return s + "]}";
}

std::string PlainScene() {
  std::string s = R"({"nodes": [)";
  // 50 rooms of one parent and 9 children make the 500 nodes that Load checks for.
  for (int r = 0; r < 50; ++r) s += (r ? "," : "") + Room(r);
  return s + "]}";
}

// The same 500 nodes as 50 instances of one room prefab, each with an override.
std::string PrefabScene() {
  auto dir = std::filesystem::temp_directory_path() / "homefix-scene-bench";
  std::filesystem::create_directories(dir / "prefabs");
  // The temporary stream closes at the end of this statement, so the prefab is fully written
  // before any load reads it.
  std::ofstream(dir / "prefabs" / "Room.json") << Room(0);
  // Points the content root at the temporary directory, where the "Room" prefab was just written;
  // it is not restored afterwards.
  hf::Assets::SetContentRoot(dir.string());
  std::string s = R"({"nodes": [)";
  // Each instance gets its own name, and its Item3 is made inactive with a count of 9 in place of
  // the prefab's 3.
  for (int r = 0; r < 50; ++r)
    s += std::string(r ? "," : "") + R"({"prefab": "Room", "name": "Room)" + std::to_string(r) +
         R"(", "set": {"Item3": {"active": false, "components": {"BenchItem": {"count": 9}}}}})";
  return s + "]}";
}

// The text is built by the caller before the loop, so string building and writing the prefab stay
// out of the timing.
void Load(benchmark::State& state, const std::string& text) {
  hf::Engine engine;
  for (auto _ : state) {
    hf::SceneLoadResult r = hf::LoadSceneText(text, "scenes/Bench.json", "Bench", 1, false);
    // Errors are tested first, so the scene is only examined after a load that reported none. The
    // count catches prefabs that expanded to too few or too many nodes.
    if (!r.errors.empty() || r.scene->NodeCount() != 500) state.SkipWithError("the scene did not load cleanly");
    benchmark::DoNotOptimize(r.scene);
  }
  // Counts nodes as items, so the report shows nodes loaded per second.
  state.SetItemsProcessed(state.iterations() * 500);
}

void BM_LoadScene500Nodes(benchmark::State& state) { Load(state, PlainScene()); }
void BM_LoadScene500NodesFromPrefabs(benchmark::State& state) { Load(state, PrefabScene()); }

}  // namespace

BENCHMARK(BM_LoadScene500Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene500NodesFromPrefabs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
