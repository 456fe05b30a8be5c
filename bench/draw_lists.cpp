// The engine-side step that turns the level into the frame's draw lists (DrawListBuilder::Build),
// timed alone: the scenes walked, the meshes culled by the view and the fences, the lights chosen,
// the lists sorted, the UI laid out. The frames in between (movement, physics, the chasers, the
// rides turning) run outside the timing. Two cases in each level: the player standing at the
// start while the world goes on round him, and both chasers hunting a player who walks a small
// circle in the hub, so that things move between every two builds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/runner/runner.h"
#include "engine/draw/draw_list_builder.h"
#include "game/interaction/inventory_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

struct Level {
  app::Runner runner{app::Runner::WithoutDrawLists()};
  platform::Transform* player = nullptr;
  float angle = 0;
  bool hunting = false;

  Level(int index, bool hunt) : hunting(hunt) {
    if (hunt) runner.prefs().SetFloat("BotSpeed", 3.0f);
    runner.Boot(index);
    player = runner.Get("Player").transform();
    // Dozara's arrival, without waiting the thirty seconds for it.
    if (hunt) runner.Get("Dozara").SetActive(true);
    for (int i = 0; i < 120; ++i) Step();
  }
  void Step() {
    if (hunting) {
      angle += 0.02f;
      player->SetPosition({2.0f * std::cos(angle), 0.0f, -14.0f + 2.0f * std::sin(angle)});
      if (auto* body = player->gameObject()->GetComponent<platform::Rigidbody>())
        body->SetVelocity({});
    }
    runner.engine().Frame(app::Runner::kFrame);
  }
  bool Caught() const {
    return game::InventoryManager::gameover_dozara || game::InventoryManager::gameover_vudi;
  }
};

void BM_DrawLists(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), state.range(1) != 0);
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
