// Time of one fixed step of a world of falling bodies (reported per iteration).

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace hf;

namespace {

// A floor and `count` bodies (boxes and spheres by turns) on a grid above it,
// dropped from the grid again every two seconds of simulation so they keep falling
// and colliding rather than going to sleep.
void BM_StepFallingBodies(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Node* floor = engine.CreateNode("Floor");
  floor->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
  std::vector<Node*> bodies;
  std::vector<Vector3> starts;
  for (int i = 0; i < count; ++i) {
    Node* n = engine.CreateNode("Body");
    Vector3 at{float(i % 10) * 1.2f - 6, 2 + float(i / 100) * 1.5f, float((i / 10) % 10) * 1.2f - 6};
    n->SetPosition(at);
    if (i % 2) n->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    else n->AddComponent<SphereCollider>()->radius = 0.4f;
    n->AddComponent<Rigidbody>();
    bodies.push_back(n);
    starts.push_back(at);
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  int step = 0;
  for (auto _ : state) {
    if (++step % 100 == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->SetPosition(starts[i]);
        bodies[i]->SetRotation(Quaternion::Identity());
        bodies[i]->GetComponent<Rigidbody>()->SetVelocity({});
      }
      state.ResumeTiming();
    }
    world.FixedStep(0.02f);
  }
  state.SetLabel("one fixed step, " + std::to_string(count) + " bodies");
}
BENCHMARK(BM_StepFallingBodies)->Arg(200)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
