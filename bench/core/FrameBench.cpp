// One frame (Engine::Step) of a 2,000-node scene with components that do a little
// in Update; the tween area's frame benchmark adds 500 running tweens to it.

#include <benchmark/benchmark.h>

#include "FrameScene.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
  hf::Engine engine;
  hfbench::BuildFrameScene(engine, static_cast<int>(state.range(0)));
  engine.Step();  // starts every component
  for (auto _ : state) engine.Step();
  state.SetLabel(std::to_string(state.range(0)) + " nodes");
}
BENCHMARK(BM_FrameStep)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
