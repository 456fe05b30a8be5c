// What the menu's waltz costs to synthesise: it is made once, at the first menu visit, and must
// stay well under a frame budget's worth of start-up (50 ms) on a phone-class core.
#include <benchmark/benchmark.h>

#include "scenes/front/front_sounds.h"

namespace {

void SynthesiseMenuMusic(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    auto clip = scenes::front::SynthesiseMenuMusic();
    samples = clip->samples.size();
    benchmark::DoNotOptimize(clip);
  }
  state.counters["seconds_of_music"] = double(samples) / 22050.0;
}
BENCHMARK(SynthesiseMenuMusic)->Unit(benchmark::kMillisecond);

void BuildMainMenuAgain(benchmark::State& state) {
  // After the first visit the tune is shared: a menu visit pays nothing for it.
  scenes::front::MenuMusic();
  for (auto _ : state) benchmark::DoNotOptimize(scenes::front::MenuMusic());
}
BENCHMARK(BuildMainMenuAgain);

}  // namespace

BENCHMARK_MAIN();
