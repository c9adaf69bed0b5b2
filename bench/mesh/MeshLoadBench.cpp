// Meshes as the game loads them: the shipped binary form against OBJ text, for the
// largest mesh of the content and for the first level of a process (empty caches:
// its scene, prefabs, meshes and textures). The OBJ cases read the tree in
// $HOMEFIX_OBJ_CONTENT, the content with OBJ meshes (scripts/content --obj DIR writes
// one); run both forms by turns:
//   HOMEFIX_OBJ_CONTENT=DIR bench_mesh --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/data/Asset.h"
#include "engine/data/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace {

enum Form { Shipped = 0, Obj = 1 };

// The content root of `form`; empty (with the benchmark skipped) when there is none.
std::string Root(benchmark::State& state, Form form) {
  static const std::string shipped = hf::Assets::ContentRoot();
  if (form == Shipped) return shipped;
  const char* dir = std::getenv("HOMEFIX_OBJ_CONTENT");
  if (!dir || !*dir) state.SkipWithError("set HOMEFIX_OBJ_CONTENT to a content tree with OBJ meshes (scripts/content --obj DIR)");
  return dir ? dir : "";
}

void BM_ReadLargestMesh(benchmark::State& state) {
  const Form form = static_cast<Form>(state.range(0));
  const std::string root = Root(state, form);
  if (root.empty()) return;
  const std::string name = std::string("meshes/ArmchairRoyalBody") + (form == Shipped ? ".mesh" : ".obj");
  std::string bytes;
  if (!hf::ReadTextFile(root + "/" + name, bytes)) {
    state.SkipWithError(("cannot read " + root + "/" + name).c_str());
    return;
  }
  for (auto _ : state) {
    hf::Mesh mesh;
    std::string problem;
    std::vector<std::string> errors;
    bool ok = form == Shipped ? hf::ReadMeshFile(bytes, mesh, problem) : hf::ParseObj(bytes, name, mesh, errors);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_ReadLargestMesh)->ArgName("obj")->Arg(Shipped)->Arg(Obj)->Unit(benchmark::kMicrosecond);

// Level01 as the first level of a process: every asset it names is loaded afresh.
void BM_FirstLevelCold(benchmark::State& state) {
  const Form form = static_cast<Form>(state.range(0));
  const std::string root = Root(state, form);
  if (root.empty()) return;
  hf::Assets::SetContentRoot(root);
  {
    hf::Engine engine(nullptr, 1);
    for (auto _ : state) {
      state.PauseTiming();
      hf::SceneManager::Get().LoadScene(0);  // the loading scene, so the level is built from nothing
      hf::Assets::ClearCache();
      state.ResumeTiming();
      auto op = hf::SceneManager::Get().LoadScene(1);
      if (!op || !op->Errors().empty() || engine.ActiveScene().Name() != "Level01")
        state.SkipWithError("Level01 did not load cleanly");
    }
  }
  hf::Assets::SetContentRoot(Root(state, Shipped));
}
BENCHMARK(BM_FirstLevelCold)->ArgName("obj")->Arg(Shipped)->Arg(Obj)->Unit(benchmark::kMillisecond);

// The meshes of that level alone, each loaded afresh: the part of the level's load that is
// the meshes' form.
void BM_FirstLevelMeshesCold(benchmark::State& state) {
  const Form form = static_cast<Form>(state.range(0));
  const std::string root = Root(state, form);
  if (root.empty()) return;
  hf::Assets::SetContentRoot(root);
  std::vector<std::string> names;
  {
    hf::Engine engine(nullptr, 1);
    hf::SceneManager::Get().LoadScene(1);
    for (int i = 0; i < engine.ActiveScene().RootCount(); ++i)
      for (auto* r : engine.ActiveScene().GetRoot(i)->GetComponentsInChildren<hf::MeshRenderer>(true))
        if (r->GetMesh() && r->GetMesh()->Name().rfind("primitive:", 0) != 0) names.push_back(r->GetMesh()->Name());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  size_t vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    hf::Assets::ClearCache();
    vertices = 0;
    state.ResumeTiming();
    for (const std::string& name : names) {
      auto mesh = hf::Assets::Load<hf::Mesh>(name);
      if (!mesh) state.SkipWithError(("cannot load " + name).c_str());
      else vertices += mesh->positions.size();
    }
  }
  state.SetLabel(std::to_string(names.size()) + " meshes, " + std::to_string(vertices) + " vertices");
  hf::Assets::SetContentRoot(Root(state, Shipped));
}
BENCHMARK(BM_FirstLevelMeshesCold)->ArgName("obj")->Arg(Shipped)->Arg(Obj)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
