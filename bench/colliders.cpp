// How a frame's cost grows with the colliders of a scene: a yard of static crates, a tenth of
// them trigger zones, a body walking through it and a ray cast from it every frame, from 500 up
// to 4,000 colliders. Most of a level stands still; the frame should cost about the same per
// collider at every size, and far less for those that never move.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/runner/runner.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using platform::Vec3;

void BuildYard(platform::Scene& s, int colliders) {
  const int side = static_cast<int>(std::ceil(std::sqrt(float(colliders))));
  for (int i = 0; i < colliders; ++i) {
    platform::GameObject* g = s.CreateGameObject("crate");
    g->transform()->SetPosition({float(i % side) * 2.0f, 0, float(i / side) * 2.0f});
    g->transform()->SetEulerAngles({0, float(i * 37 % 90), 0});
    auto* box = g->AddComponent<platform::BoxCollider>();
    if (i % 10 == 0) {
      box->SetTrigger(true);
      box->SetSize({1.5f, 2, 1.5f});
    }
  }
  platform::GameObject* floor = s.CreateGameObject("floor");
  floor->transform()->SetPosition({float(side), -1, float(side)});
  floor->AddComponent<platform::BoxCollider>()->SetSize(
      {float(side) * 2 + 4, 1, float(side) * 2 + 4});
  platform::GameObject* walker = s.CreateGameObject("walker");
  walker->transform()->SetPosition({1, 0.5f, 1});
  walker->AddComponent<platform::CapsuleCollider>();
  walker->AddComponent<platform::Rigidbody>()->SetKinematic(true);
}

void BM_FrameAmongColliders(benchmark::State& state) {
  const int colliders = static_cast<int>(state.range(0));
  app::Runner::Options o;
  o.registerScenes = false;
  o.navigation = false;
  app::Runner runner(o);
  runner.engine().scenes().Register(1, "yard",
                                    [=](platform::Scene& s) { BuildYard(s, colliders); });
  runner.Boot(1);
  platform::Transform* walker = runner.Get("walker").transform();
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    const Vec3 at{5.0f + 4.0f * std::cos(angle), 0.5f, 5.0f + 4.0f * std::sin(angle)};
    walker->SetPosition(at);
    platform::RaycastHit hit;
    benchmark::DoNotOptimize(platform::physics::Raycast(
        runner.scene(), at, Vec3{std::cos(angle), 0, std::sin(angle)}, &hit, 3.0f));
    runner.engine().Frame(app::Runner::kFrame);
  }
  state.counters["colliders"] = colliders;
  // Seconds of frame per collider.
  state.counters["per_collider"] =
      benchmark::Counter(double(colliders), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameAmongColliders)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
