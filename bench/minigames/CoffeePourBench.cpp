// Frame time of the coffee's pour: the real CoffeeModel (hopper, machine, table
// colliders) and the real Coffee prefab's bean, fifty beans dropped in ten
// batches 0.1 s apart from the can's mouth over the hopper, each stopping dead
// on contact. One iteration is one frame at 60 frames a second; every pour
// lasts two seconds of game time, then the beans are cleared and it starts again.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Asset.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"

using namespace hf;

namespace {

constexpr int kBatches = 10;
constexpr int kPerBatch = 5;
constexpr int kFramesPerBatch = 6;  // 0.1 s
constexpr int kFramesPerPour = 120;

void BM_CoffeePourFrame(benchmark::State& state) {
  Assets::SetContentRoot(HOMEFIX_TEST_FIXTURES "/../../content");
  Prefs::Install(PrefStore::InMemory());
  Engine engine(nullptr, 7);
  Node* corner = engine.CreateNode("Corner");
  Node* model = Prefabs::Instantiate("CoffeeModel", corner);
  Node* task = Prefabs::Instantiate("Coffee", corner);
  if (!model || !task) {
    state.SkipWithError("the coffee prefabs did not load");
    return;
  }
  Node* holder = task->Find("Rail/CanPos");
  Node* spout = task->Find("Rail/CanPos/BeanPos");
  Node* bean = task->Find("Templates/BeanMedium");
  if (!holder || !spout || !bean) {
    state.SkipWithError("the coffee prefab lacks its can holder or bean");
    return;
  }
  // Where the can stops when the gauge was stopped in time.
  holder->SetLocalPosition({0.1f, 0, 0});
  engine.Step();

  int frame = 0;
  std::vector<Node*> poured;
  size_t most = 0;
  for (auto _ : state) {
    if (frame == kFramesPerPour) {
      state.PauseTiming();
      for (Node* n : poured) engine.Destroy(n);
      poured.clear();
      engine.Step();
      frame = 0;
      state.ResumeTiming();
    }
    if (frame % kFramesPerBatch == 0 && frame / kFramesPerBatch < kBatches)
      for (int i = 0; i < kPerBatch; ++i) {
        Node* copy = Instantiate(bean, spout);
        copy->SetLocalPosition({Random::Range(-0.01f, 0.01f), Random::Range(0.0f, 0.05f), 0});
        copy->SetActive(true);
        poured.push_back(copy);
      }
    most = std::max(most, poured.size());
    engine.Step();
    ++frame;
  }
  state.SetLabel("one frame of the pour, up to " + std::to_string(most) + " beans");
  Prefs::Install(nullptr);
}
BENCHMARK(BM_CoffeePourFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
