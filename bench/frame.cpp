// The engine's own overhead: one frame callback across 1,000 active components.
#include <benchmark/benchmark.h>

#include "app/runner/runner.h"
#include "platform/scene.h"

namespace {

class Ticker : public platform::Behaviour<Ticker> {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_UpdateThousandComponents(benchmark::State& state) {
  app::Runner::Options o;
  // Only the scene registered below is wanted, without physics or navigation set-up adding to the
  // measurement.
  o.registerScenes = false;
  o.physics = o.navigation = false;
  app::Runner r(o);
  constexpr int kCount = 1000;
  // Registered before Boot(1), which builds the scene under that index.
  r.engine().scenes().Register(1, "bench", [](platform::Scene& s) {
    for (int i = 0; i < kCount; ++i) s.CreateGameObject("t")->AddComponent<Ticker>();
  });
  r.Boot(1);
  platform::Scene& scene = r.scene();
  for (auto _ : state) {
    scene.RunUpdate();
    benchmark::ClobberMemory();
  }
  // Rate inverted gives seconds per component: 1,000 iterations in 0.002 s are 1,000,000 updates,
  // so 2e-9, shown with an n suffix.
  state.counters["ns_per_component"] =
      benchmark::Counter(double(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateThousandComponents);

}  // namespace

BENCHMARK_MAIN();
