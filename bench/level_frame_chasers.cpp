// A level frame with both chasers hunting: the whole engine frame (movement kit, physics,
// focus ray, the chasers' rule, the navigation crowd with both agents re-planning every frame,
// animation) and, apart, the two chasers' own per-frame rule. The player walks a small circle
// in the hub, so every frame brings each chaser a new destination; the shut doors keep them
// from ever reaching him, so the chase never turns into a catch. Target: the whole frame under
// 80 microseconds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/runner/runner.h"
#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "game/interaction/inventory_manager.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

struct Hunt {
  app::Runner runner{app::Runner::WithoutDrawLists()};
  platform::Transform* player = nullptr;
  float angle = 0;

  explicit Hunt(int index) {
    runner.prefs().SetFloat("BotSpeed", 3.0f);
    runner.Boot(index);
    // Dozara's arrival, without waiting the thirty seconds for it.
    runner.Get("Dozara").SetActive(true);
    player = runner.Get("Player").transform();
    for (int i = 0; i < 120; ++i) Step();
  }
  void Step() {
    angle += 0.02f;
    player->SetPosition({2.0f * std::cos(angle), 0.0f, -14.0f + 2.0f * std::sin(angle)});
    if (auto* body = player->gameObject()->GetComponent<platform::Rigidbody>())
      body->SetVelocity({});
    runner.engine().Frame(app::Runner::kFrame);
  }
  bool StillHunting() const {
    return !game::InventoryManager::gameover_dozara && !game::InventoryManager::gameover_vudi;
  }
};

void BM_LevelFrameWithBothChasersHunting(benchmark::State& state) {
  Hunt hunt(static_cast<int>(state.range(0)));
  for (auto _ : state) hunt.Step();
  if (!hunt.StillHunting()) state.SkipWithError("a chaser caught the player");
}
BENCHMARK(BM_LevelFrameWithBothChasersHunting)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_ChasersOwnRule(benchmark::State& state) {
  Hunt hunt(static_cast<int>(state.range(0)));
  platform::Scene& scene = hunt.runner.scene();
  auto* dozara = scene.FindComponent<game::Dozara>();
  auto* vudi = scene.FindComponent<game::Vudi>();
  for (auto _ : state) {
    dozara->Update();
    vudi->Update();
  }
  if (!hunt.StillHunting()) state.SkipWithError("a chaser caught the player");
}
BENCHMARK(BM_ChasersOwnRule)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
