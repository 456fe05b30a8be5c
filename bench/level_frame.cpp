// The cost of a frame in the level block-out: the whole engine frame (movement kit, physics
// step, focus ray, prompts, countdown, manager) and, apart, the game's own per-frame work
// (focus ray and prompts, countdown, run-out watch). A phone frame at 60 Hz has 16.7 ms for
// everything; the game's own share should stay far below 50 microseconds.
#include <benchmark/benchmark.h>

#include "app/runner/runner.h"
#include "game/interaction/player.h"
#include "game/level/gmanager.h"
#include "game/level/timer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/level/level_builder.h"

namespace {

// A level with the countdown on, the camera looking down at the green key from a step away, so
// the focus ray hits something and runs the whole rule table.
struct Level {
  app::Runner runner{app::Runner::WithoutDrawLists()};
  explicit Level(int index) {
    runner.prefs().SetInt("Timer", 1);
    runner.Boot(index);
    platform::GameObject* key = runner.Find("GreenKey");
    at = key->transform()->position() + platform::Vec3{0, 0.07f, 0};
    eye = at + platform::Vec3{0, 1.2f, -0.9f};
    camera = platform::Camera::Main(runner.scene())->transform();
    Aim();
  }
  // The camera controller turns the camera back every frame; a player would hold the look.
  void Aim() {
    camera->SetPosition(eye);
    camera->SetRotation(platform::Quat::LookRotation((at - eye).Normalized()));
  }
  platform::Vec3 at, eye;
  platform::Transform* camera = nullptr;
};

void BM_LevelEngineFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    level.Aim();
    level.runner.engine().Frame(app::Runner::kFrame);
  }
}
BENCHMARK(BM_LevelEngineFrame)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_LevelGameUpdate(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  platform::Scene& scene = level.runner.scene();
  auto* focus = scene.FindComponent<game::Player>();
  auto* timer = scene.FindComponent<game::Timer>();
  auto* manager = scene.FindComponent<game::Gmanager>();
  for (auto _ : state) {
    focus->Update();
    timer->Update();
    manager->Update();
    timer->timeRemaining = 500;  // keep it counting
  }
  state.counters["hit"] = level.runner.Find("GreenKeyHand") ? 1 : 0;
}
BENCHMARK(BM_LevelGameUpdate)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
