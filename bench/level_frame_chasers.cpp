// A level frame with both chasers hunting: the whole engine frame (movement kit, physics,
// focus ray, the chasers' rule, the navigation crowd with both agents re-planning every frame,
// animation) and, apart, the two chasers' own per-frame rule. The player walks a small circle
// in the hub, so every frame brings each chaser a new destination; the shut doors keep them
// from ever reaching him, so the chase never turns into a catch. Target: the whole frame within
// 15 microseconds in both levels.
#include <benchmark/benchmark.h>

#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "hub_hunt.h"
#include "platform/nav.h"

namespace {

using bench_support::HubHunt;

void BM_LevelFrameWithBothChasersHunting(benchmark::State& state) {
  HubHunt hunt(static_cast<int>(state.range(0)));
  for (auto _ : state) hunt.Step();
  if (hunt.Caught()) state.SkipWithError("a chaser caught the player");
}
BENCHMARK(BM_LevelFrameWithBothChasersHunting)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_ChasersOwnRule(benchmark::State& state) {
  HubHunt hunt(static_cast<int>(state.range(0)));
  platform::Scene& scene = hunt.runner.scene();
  auto* dozara = scene.FindComponent<game::Dozara>();
  auto* vudi = scene.FindComponent<game::Vudi>();
  for (auto _ : state) {
    dozara->Update();
    vudi->Update();
  }
  if (hunt.Caught()) state.SkipWithError("a chaser caught the player");
}
BENCHMARK(BM_ChasersOwnRule)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
