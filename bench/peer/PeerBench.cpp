// The peer engine's two benchmark scenes (../shared/perf/godot/main.gd), built
// node for node in ours and timed the way its script times them: 60 frames to
// warm up, then the mean of 600 frames of 1/60 s. Physics steps at 50 a second in
// both engines (the peer project sets it so), so a frame holds 0.83 steps on average.
//
// scripts/bench-peer runs these interleaved with the peer engine and prints ratios.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

using namespace hf;

namespace {

constexpr int kWarmFrames = 60;
constexpr int kTimedFrames = 600;

// 20 parents of 100 children at (c, p, 0); every fourth child moves up by 5 over
// 3 s, OutQuad, starting over at the end.
void BuildTweenScene(Engine& engine) {
  Node* main = engine.CreateNode("Main");
  for (int p = 0; p < 20; ++p) {
    Node* parent = main->CreateChild("Spatial");
    for (int c = 0; c < 100; ++c) {
      Node* n = parent->CreateChild("Spatial");
      Vector3 at{float(c), float(p), 0};
      n->SetLocalPosition(at);
      if ((p * 100 + c) % 4 == 0)
        Tweens::MoveLocal(n, at + Vector3{0, 5, 0}, 3).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Restart);
    }
  }
}

// A static floor box of 100 x 2 x 100 at y = -1 and 200 boxes of 0.5 m in a
// 20-wide grid; as in the peer scene each shape sits on a child of its body.
void BuildPhysicsScene(Engine& engine) {
  Node* main = engine.CreateNode("Main");
  Node* floor = main->CreateChild("StaticBody");
  floor->SetLocalPosition({0, -1, 0});
  floor->CreateChild("CollisionShape")->AddComponent<BoxCollider>()->size = {100, 2, 100};
  for (int i = 0; i < 200; ++i) {
    Node* b = main->CreateChild("RigidBody");
    b->CreateChild("CollisionShape")->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    b->SetLocalPosition({float(i % 20) * 0.6f - 6, 2 + float(i / 20) * 0.6f, float(i % 7) * 0.1f});
    b->AddComponent<Rigidbody>();
  }
}

// Reports the mean frame time of the timed frames as the iteration's time.
template <class Build>
void RunPeerScene(benchmark::State& state, Build build) {
  for (auto _ : state) {
    Engine engine;
    build(engine);
    for (int i = 0; i < kWarmFrames; ++i) engine.Step();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedFrames; ++i) engine.Step();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    state.SetIterationTime(took.count() / kTimedFrames);
  }
  state.SetLabel("mean of " + std::to_string(kTimedFrames) + " frames");
}

void BM_PeerTweens(benchmark::State& state) { RunPeerScene(state, BuildTweenScene); }
void BM_PeerPhysics(benchmark::State& state) { RunPeerScene(state, BuildPhysicsScene); }

BENCHMARK(BM_PeerTweens)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerPhysics)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
