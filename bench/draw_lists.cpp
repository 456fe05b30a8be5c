// The engine-side step that turns the level into the frame's draw lists (DrawListBuilder::Build),
// timed alone: the scenes walked, the meshes culled by the view and the fences, the lights chosen,
// the lists sorted, the UI laid out. The frames in between (movement, physics, the chasers, the
// rides turning) run outside the timing. Two cases in each level: the player standing at the
// start while the world goes on round him, and both chasers hunting a player who walks a small
// circle in the hub, so that things move between every two builds.
#include <benchmark/benchmark.h>

#include "engine/draw/draw_list_builder.h"
#include "hub_hunt.h"
#include "platform/engine.h"

namespace {

using bench_support::HubHunt;

void BM_DrawLists(benchmark::State& state) {
  HubHunt level(static_cast<int>(state.range(0)), state.range(1) != 0);
  engine::draw::DrawListBuilder builder;
  engine::draw::FrameLists lists;
  platform::Engine& engine = level.runner.engine();
  double draws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.Step();
    state.ResumeTiming();
    builder.Build(engine.scenes(), engine.screen(), &lists);
    draws += double(lists.opaque.size() + lists.blended.size());
  }
  state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
  if (level.Caught()) state.SkipWithError("a chaser caught the player");
}
// Second argument: 0 the player stands at the start, 1 both chasers hunt him.
BENCHMARK(BM_DrawLists)
    ->ArgNames({"scene", "hunting"})
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
