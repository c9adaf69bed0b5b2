// One frame (Engine::Step) of a 2,000-node scene with a few components at work
// and 500 running tweens: moves, turns, scales and shakes, all endless, and a
// few sequences, so every frame advances the same number.

#include <benchmark/benchmark.h>

#include "../core/FrameScene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

void AddTweens(const std::vector<hf::Node*>& nodes, int count) {
  using namespace hf;
  for (int i = 0; i < count; ++i) {
    Node* n = nodes[(static_cast<size_t>(i) * 4 + 1) % nodes.size()];
    switch (i % 5) {
      case 0:
        Tweens::MoveLocalZ(n, 1, 1.5f).SetRelative().SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tweens::RotateLocal(n, {0, 360, 0}, 2, RotateMode::AddWorld).SetEase(Ease::Linear).SetLoops(-1);
        break;
      case 2:
        Tweens::Scale(n, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
      case 3:
        Tweens::ShakeRotation(n, 1, 5, 10, 90, false).SetLoops(-1);
        break;
      case 4:
        Tweens::Sequence()
            .Append(Tweens::MoveLocalX(n, 0.5f, 0.5f).SetRelative())
            .Join(Tweens::RotateLocal(n, {0, 0, 15}, 0.5f))
            .Append(Tweens::MoveLocalX(n, -0.5f, 0.5f).SetRelative())
            .SetLoops(-1);
        break;
    }
  }
}

void BM_FrameStepWithTweens(benchmark::State& state) {
  hf::Engine engine;
  auto nodes = hfbench::BuildFrameScene(engine, static_cast<int>(state.range(0)));
  AddTweens(nodes, static_cast<int>(state.range(1)));
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["tweens"] = hf::TweenManager::Get().PlayingCount();
  state.SetLabel(std::to_string(state.range(0)) + " nodes, " + std::to_string(state.range(1)) + " tweens");
}
BENCHMARK(BM_FrameStepWithTweens)->Args({2000, 500})->Args({2000, 0});

}  // namespace

BENCHMARK_MAIN();
