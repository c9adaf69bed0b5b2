// The peer engine's two benchmark scenes (../shared/perf/godot/main.gd), built
// node for node in ours and timed the way its script times them: 60 frames to
// warm up, then the mean of 600 frames of 1/60 s. Physics steps at 50 a second in
// both engines (the peer project sets it so), so a frame holds 0.83 steps on average.
//
// BM_PeerPhysics/<boxes>/<sleep>: sleep 1 as shipped, 0 with every body kept awake
// (the peer's nosleep=1). Its label gives the bodies asleep at the end of each timed
// second, as the peer prints them.
//
// scripts/bench-peer runs these interleaved with the peer engine and prints ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/peer/PeerScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

using namespace hf;

namespace {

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

// The floor and `boxes` boxes of 0.5 m; as in the peer scene each shape sits on a
// child of its body.
std::vector<Rigidbody*> BuildPhysicsScene(Engine& engine, int boxes, bool sleep) {
  Node* main = engine.CreateNode("Main");
  Node* floor = main->CreateChild("StaticBody");
  floor->SetLocalPosition({0, -peer::kFloorHeight / 2, 0});
  floor->CreateChild("CollisionShape")->AddComponent<BoxCollider>()->size = {
      peer::kFloorWidth, peer::kFloorHeight, peer::kFloorWidth};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < boxes; ++i) {
    Node* b = main->CreateChild("RigidBody");
    b->CreateChild("CollisionShape")->AddComponent<BoxCollider>()->size = Vector3::One() * peer::kBoxSize;
    b->SetLocalPosition(peer::BoxStart(i));
    bodies.push_back(b->AddComponent<Rigidbody>());
  }
  PhysicsWorld::Get().SetSleepingAllowed(sleep);
  return bodies;
}

// Reports the mean frame time of the timed frames as the iteration's time;
// `second` is called at the end of each timed second.
template <class Build, class Second>
void RunPeerScene(benchmark::State& state, Build build, Second second) {
  for (auto _ : state) {
    Engine engine;
    build(engine);
    for (int i = 0; i < peer::kWarmFrames; ++i) engine.Step();
    std::chrono::duration<double> took{0};
    for (int s = 0; s < peer::kTimedFrames / peer::kFramesPerSecond; ++s) {
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < peer::kFramesPerSecond; ++i) engine.Step();
      took += std::chrono::steady_clock::now() - t0;
      second();
    }
    state.SetIterationTime(took.count() / peer::kTimedFrames);
  }
}

void BM_PeerTweens(benchmark::State& state) {
  RunPeerScene(state, BuildTweenScene, [] {});
  state.SetLabel("mean of " + std::to_string(peer::kTimedFrames) + " frames");
}

void BM_PeerPhysics(benchmark::State& state) {
  const int boxes = int(state.range(0));
  const bool sleep = state.range(1) != 0;
  std::vector<Rigidbody*> bodies;
  std::vector<int> asleep;
  RunPeerScene(
      state,
      [&](Engine& engine) {
        bodies = BuildPhysicsScene(engine, boxes, sleep);
        asleep.clear();
      },
      [&] {
        int n = 0;
        for (Rigidbody* rb : bodies) n += rb->IsSleeping();
        asleep.push_back(n);
      });
  state.SetLabel(peer::AsleepBySecond(asleep));
}

BENCHMARK(BM_PeerTweens)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerPhysics)
    ->ArgsProduct({{50, peer::kDefaultBoxes, 800}, {1, 0}})
    ->ArgNames({"boxes", "sleep"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
