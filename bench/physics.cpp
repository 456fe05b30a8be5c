// The physics world's costs: a focus-length ray cast among the level's 500 boxes when nothing
// moved (the common frame), the same after something moved (the world looks over its mirror
// again), and one physics step with bodies falling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/runner/runner.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using platform::Vec3;

constexpr int kBoxes = 500;

// 25 by 20 crates, 2 apart, some turned and some scaled, a tenth on the ignored layer.
void BuildYard(platform::Scene& s, int falling) {
  for (int i = 0; i < kBoxes; ++i) {
    platform::GameObject* g = s.CreateGameObject("crate");
    g->transform()->SetPosition({float(i % 25) * 2.0f, 0, float(i / 25) * 2.0f});
    g->transform()->SetEulerAngles({0, float(i * 37 % 90), 0});
    g->transform()->SetLocalScale({1, 1.0f + float(i % 3) * 0.5f, 1});
    g->AddComponent<platform::BoxCollider>();
    if (i % 10 == 0) g->layer = platform::kIgnoreRaycastLayer;
  }
  platform::GameObject* floor = s.CreateGameObject("floor");
  floor->transform()->SetPosition({25, -1, 20});
  floor->AddComponent<platform::BoxCollider>()->SetSize({60, 1, 50});
  for (int i = 0; i < falling; ++i) {
    platform::GameObject* g = s.CreateGameObject("padlock");
    g->transform()->SetPosition({1.0f + float(i % 10) * 4.0f, 3.0f + float(i / 10), 1.0f});
    g->AddComponent<platform::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    g->AddComponent<platform::Rigidbody>();
  }
}

struct Yard {
  explicit Yard(int falling = 0) : runner(Options()) {
    runner.engine().scenes().Register(1, "yard",
                                      [=](platform::Scene& s) { BuildYard(s, falling); });
    runner.Boot(1);
    // Rays at head height from all over the yard, in all directions.
    for (int i = 0; i < 64; ++i) {
      float a = float(i) * 0.7f;
      rays.push_back({{float(i % 8) * 6.0f + 0.5f, 0.2f, float(i / 8) * 5.0f + 0.5f},
                      Vec3{std::cos(a), 0.0f, std::sin(a)}});
    }
  }
  static app::Runner::Options Options() {
    app::Runner::Options o;
    o.registerScenes = false;
    o.navigation = false;
    return o;
  }
  app::Runner runner;
  std::vector<platform::Ray> rays;
};

void BM_Raycast10UnitsAmong500Boxes(benchmark::State& state) {
  Yard yard;
  platform::Scene& scene = yard.runner.scene();
  platform::RaycastHit hit;
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const platform::Ray& ray = yard.rays[i++ % yard.rays.size()];
    hits += platform::physics::Raycast(scene, ray, &hit, 10.0f);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast10UnitsAmong500Boxes);

void BM_RaycastAfterOneBoxMoved(benchmark::State& state) {
  Yard yard;
  platform::Scene& scene = yard.runner.scene();
  platform::Transform* moving = scene.objects()[7]->transform();
  platform::RaycastHit hit;
  size_t i = 0;
  for (auto _ : state) {
    moving->SetPosition({14, float(i % 2) * 0.01f, 0});
    const platform::Ray& ray = yard.rays[i++ % yard.rays.size()];
    benchmark::DoNotOptimize(platform::physics::Raycast(scene, ray, &hit, 10.0f));
  }
}
BENCHMARK(BM_RaycastAfterOneBoxMoved);

// One step while 20 padlocks fall among the crates, land and settle; every 100 steps (two
// seconds) they are hung up again.
void BM_StepWith500BoxesAnd20FallingBodies(benchmark::State& state) {
  Yard yard(20);
  platform::Scene& scene = yard.runner.scene();
  std::vector<std::pair<platform::Rigidbody*, Vec3>> padlocks;
  for (const auto& g : scene.objects())
    if (auto* rb = g->GetComponent<platform::Rigidbody>())
      padlocks.push_back({rb, g->transform()->position()});
  platform::PhysicsWorld* world = scene.physics();
  int step = 0;
  for (auto _ : state) {
    if (step++ % 100 == 0) {
      state.PauseTiming();
      for (auto& [rb, start] : padlocks) {
        rb->transform()->SetPosition(start);
        rb->transform()->SetRotation(platform::Quat::Identity());
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
      }
      state.ResumeTiming();
    }
    world->Step(platform::Time::kFixedDeltaTime);
  }
}
BENCHMARK(BM_StepWith500BoxesAnd20FallingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
