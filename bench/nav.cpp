// Navigation costs: crowd steps at the sizes the game uses (two chasers) and far beyond, and a
// carnival-sized level built from scratch versus loaded from its bake.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/wiring/bake_folder.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_builder.h"

namespace {

using engine::nav::NavBakeOptions;
using engine::nav::NavBuildSettings;
using engine::nav::NavGeometry;
using platform::Vec3;

// 200 x 200 units of ground with a few hundred stalls, crates and fences scattered on it.
NavGeometry Fairground(int boxes = 300) {
  NavGeometry g;
  g.AddQuad(-100, -100, 100, 100, 0);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-95, 95), half(0.5f, 4.0f), tall(0.3f, 3.0f),
      yaw(0, 90);
  for (int i = 0; i < boxes; ++i) {
    const float h = tall(rng);
    const float c[3] = {pos(rng), h, pos(rng)}, e[3] = {half(rng), h, half(rng)};
    g.AddBox(c, e, i % 3 == 0 ? yaw(rng) : 0.0f);
  }
  return g;
}

std::filesystem::path BenchFolder() {
  auto p = std::filesystem::temp_directory_path() / ("nav_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p;
}

const NavGeometry& Level() {
  static const NavGeometry g = Fairground();
  return g;
}

void BM_NavMeshColdBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto r = engine::nav::BuildNavMesh(Level(), NavBuildSettings{}, {nullptr, false, false});
    benchmark::DoNotOptimize(r.mesh.get());
    if (!r.mesh) state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_NavMeshColdBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshLoadBake(benchmark::State& state) {
  const auto folder = BenchFolder();
  app::FolderBakeStore store(folder);
  const NavBakeOptions bake{&store, true, true};
  auto first = engine::nav::BuildNavMesh(Level(), NavBuildSettings{}, bake);
  state.counters["tiles"] = first.mesh ? first.mesh->TileCount() : 0;
  std::error_code ec;
  state.counters["bake_kB"] =
      static_cast<double>(std::filesystem::file_size(store.FileFor(first.bakeKey), ec)) / 1024.0;
  for (auto _ : state) {
    auto r = engine::nav::BuildNavMesh(Level(), NavBuildSettings{}, bake);
    if (r.source != engine::nav::NavMeshSource::LoadedBake) state.SkipWithError("bake not used");
    benchmark::DoNotOptimize(r.mesh.get());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavMeshLoadBake)->Unit(benchmark::kMicrosecond);

// A door that opens and closes again: what the game pays when a door is tapped open.
void BM_NavObstacleToggle(benchmark::State& state) {
  auto mesh = engine::nav::BuildNavMeshUncached(Level(), NavBuildSettings{});
  for (auto _ : state) {
    auto id = mesh->AddBoxObstacle({0, 1, 0}, {0.3f, 1, 1.5f});
    mesh->Flush();
    mesh->RemoveObstacle(id);
    mesh->Flush();
  }
}
BENCHMARK(BM_NavObstacleToggle)->Unit(benchmark::kMicrosecond);

void BM_NavCrowdUpdate(benchmark::State& state) {
  static auto mesh = engine::nav::BuildNavMeshUncached(Level(), NavBuildSettings{});
  const int n = static_cast<int>(state.range(0));
  engine::nav::NavCrowd crowd(*mesh, {n, 1.0f});
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-90, 90);
  std::vector<engine::nav::NavAgentId> ids;
  engine::nav::NavAgentParams p;
  p.stoppingDistance = 1.0f;
  for (int i = 0; i < n; ++i) {
    auto id = crowd.AddAgent({pos(rng), 0, pos(rng)}, p);
    if (id < 0) continue;
    crowd.SetDestination(id, {pos(rng), 0, pos(rng)});
    ids.push_back(id);
  }
  for (int i = 0; i < 30; ++i) crowd.Update(1.0f / 60.0f);  // paths planned before timing
  for (auto _ : state) {
    // Chasers renew their destination every frame; the renewal is part of the cost.
    for (auto id : ids) crowd.SetDestination(id, crowd.Destination(id));
    crowd.Update(1.0f / 60.0f);
  }
  state.counters["agents"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(2)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
