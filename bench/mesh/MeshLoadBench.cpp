// Reading the largest OBJ file of the content: the first load of a level reads
// dozens of these, in its loading frames.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/data/Asset.h"
#include "engine/render/Mesh.h"

namespace {

void BM_ParseLargestObj(benchmark::State& state) {
  const std::string name = "meshes/ArmchairRoyalBody.obj";
  std::ifstream in(hf::Assets::PathOf(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string obj = text.str();
  if (obj.empty()) {
    state.SkipWithError(("cannot read " + name).c_str());
    return;
  }
  for (auto _ : state) {
    hf::Mesh mesh;
    std::vector<std::string> errors;
    bool ok = hf::ParseObj(obj, name, mesh, errors);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(obj.size()));
}
BENCHMARK(BM_ParseLargestObj)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
