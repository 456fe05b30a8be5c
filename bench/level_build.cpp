// Building a level scene as a reload after a catch does: the whole builder (block-out, rules,
// fixtures, chasers, the carnival's meshes, batches, lights and sound bindings), the scene's
// physics and navigation set-up, and its first frame. Target: under 50 milliseconds. Apart: the
// one-time synthesis of the carnival's sounds (the first build of a run pays it; later builds
// share the clips), and the draws the built scene asks of the renderer.
#include <benchmark/benchmark.h>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_sounds.h"

namespace {

int Draws(const platform::Scene& scene) {
  int draws = 0;
  scene.ForEachComponent<platform::MeshRenderer>(
      [&](platform::MeshRenderer& r) { draws += r.isActiveAndEnabled() && r.material; });
  scene.ForEachComponent<platform::SkinnedMeshRenderer>(
      [&](platform::SkinnedMeshRenderer& r) { draws += r.isActiveAndEnabled(); });
  scene.ForEachComponent<platform::TextMesh>(
      [&](platform::TextMesh& t) { draws += t.isActiveAndEnabled() && !t.text.empty(); });
  return draws;
}

// The first level built in a run also synthesises the sounds and merges the decor, which every
// later build shares: one build, timed once, registered first so that nothing has warmed the
// caches before it.
void BM_FirstLevelBuildOfARun(benchmark::State& state) {
  app::Runner runner;
  for (auto _ : state) runner.Boot(4);
  state.counters["draws"] = Draws(runner.scene());
}
BENCHMARK(BM_FirstLevelBuildOfARun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelBuild(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  app::Runner runner;
  runner.Boot(index);
  for (auto _ : state) {
    game::InventoryManager::gameover_dozara = game::InventoryManager::gameover_vudi = false;
    runner.engine().scenes().LoadScene(index);
    runner.Frames(1);
  }
  state.counters["draws"] = Draws(runner.scene());
  int objects = 0;
  for (auto& o : runner.scene().objects()) objects += o->activeInHierarchy();
  state.counters["objects"] = objects;
}
BENCHMARK(BM_LevelBuild)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_CarnivalSoundsSynthesised(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scenes::carnival::SynthesiseSounds());
}
BENCHMARK(BM_CarnivalSoundsSynthesised)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
