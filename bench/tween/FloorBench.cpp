// The peer scene's tweens against the least that work can cost: N tweens moving
// every fourth of 4N nodes up by 5 over 3 s, OutQuad, starting over, each frame
// an Engine::Step; the floor is the same scene without tweens, stepped the same
// way, with a plain loop writing the same eased positions into the same nodes.
// "ns/tween" is the frame's cost over the tween count, so growth shows as a
// rising per-tween figure between sizes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace {

struct Moving {
  hf::Node* node;
  hf::Vector3 start;
};

// 4N nodes under parents of 100, every fourth one moving.
std::vector<Moving> BuildScene(hf::Engine& engine, int tweens) {
  using namespace hf;
  std::vector<Moving> moving;
  Node* main = engine.CreateNode("Main");
  const int nodes = tweens * 4;
  Node* parent = nullptr;
  for (int i = 0; i < nodes; ++i) {
    if (i % 100 == 0) parent = main->CreateChild("Spatial");
    Node* n = parent->CreateChild("Spatial");
    Vector3 at{float(i % 100), float(i / 100), 0};
    n->SetLocalPosition(at);
    if (i % 4 == 0) moving.push_back({n, at});
  }
  return moving;
}

constexpr double kSeconds = 3;

void BM_TweenPeerScene(benchmark::State& state) {
  using namespace hf;
  Engine engine;
  for (const Moving& m : BuildScene(engine, static_cast<int>(state.range(0))))
    Tweens::MoveLocal(m.node, m.start + Vector3{0, 5, 0}, float(kSeconds)).SetEase(Ease::OutQuad).SetLoops(-1);
  for (int i = 0; i < 60; ++i) engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns/tween"] = benchmark::Counter(double(state.range(0)) * 1e-9,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// With `world`, each moved node's world matrix is rebuilt too, as a renderer would.
void RunFloor(benchmark::State& state, bool world) {
  using namespace hf;
  Engine engine;
  std::vector<Moving> moving = BuildScene(engine, static_cast<int>(state.range(0)));
  // Each its own playhead, as tweens started at different times would have.
  std::vector<double> elapsed(moving.size(), 0.0);
  auto frame = [&] {
    engine.Step();
    const double dt = engine.GetTime().deltaTime;
    for (size_t i = 0; i < moving.size(); ++i) {
      double& e = elapsed[i];
      e += dt;
      if (e >= kSeconds) e -= kSeconds;
      float t = Evaluate(Ease::OutQuad, float(e / kSeconds));
      const Moving& m = moving[i];
      m.node->SetLocalPosition(m.start + Vector3{0, 5, 0} * t);
      if (world) benchmark::DoNotOptimize(m.node->LocalToWorldMatrix());
    }
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.counters["ns/tween"] = benchmark::Counter(double(state.range(0)) * 1e-9,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
void BM_TweenFloor(benchmark::State& state) { RunFloor(state, false); }
void BM_TweenFloorMatrix(benchmark::State& state) { RunFloor(state, true); }

BENCHMARK(BM_TweenPeerScene)->Arg(125)->Arg(500)->Arg(2000)->Arg(8000);
BENCHMARK(BM_TweenFloor)->Arg(125)->Arg(500)->Arg(2000)->Arg(8000);
BENCHMARK(BM_TweenFloorMatrix)->Arg(125)->Arg(500)->Arg(2000)->Arg(8000);

}  // namespace
