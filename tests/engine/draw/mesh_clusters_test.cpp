// A large mesh drawn in parts: every triangle once, each part inside its bounds, and only the
// parts in view in the frame's lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "app/runner/runner.h"
#include "engine/draw/mesh_clusters.h"
#include "engine/draw/null_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using platform::Vec3;

// A floor of `cells` x `cells` squares of one metre, two triangles each, centred on the origin.
std::shared_ptr<platform::Mesh> Floor(int cells) {
  auto m = std::make_shared<platform::Mesh>();
  const float half = float(cells) * 0.5f;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const unsigned base = unsigned(m->vertices.size());
      for (auto [dx, dz] : {std::array{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        m->vertices.push_back({float(x + dx) - half, 0, float(z + dz) - half});
        m->normals.push_back(Vec3::Up());
      }
      for (unsigned i : {0u, 2u, 1u, 0u, 3u, 2u}) m->indices.push_back(base + i);
    }
  return m;
}

TEST(MeshClusters, ALargeMeshKeepsEveryTriangleOnceAndEachPartWithinItsBounds) {
  auto floor = Floor(60);  // 7200 triangles
  const auto clustered = engine::draw::ClusterMesh(*floor);
  ASSERT_TRUE(clustered.valid);
  EXPECT_GT(clustered.clusters.size(), 3u);
  std::multiset<std::array<unsigned, 3>> before, after;
  for (size_t t = 0; t < floor->indices.size(); t += 3)
    before.insert({floor->indices[t], floor->indices[t + 1], floor->indices[t + 2]});
  unsigned next = 0;
  for (const auto& part : clustered.clusters) {
    EXPECT_EQ(part.firstIndex, next) << "parts follow one another";
    next += part.indexCount;
    for (unsigned i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
      const Vec3 v = floor->vertices[clustered.indices[i]];
      EXPECT_TRUE(v.x >= part.lo.x && v.x <= part.hi.x && v.z >= part.lo.z && v.z <= part.hi.z);
    }
    for (unsigned t = part.firstIndex; t < part.firstIndex + part.indexCount; t += 3)
      after.insert({clustered.indices[t], clustered.indices[t + 1], clustered.indices[t + 2]});
  }
  EXPECT_EQ(next, clustered.indices.size());
  EXPECT_EQ(before, after) << "the same triangles, wound as they were";

  // A small one stays whole and in its order; a broken one is not drawn.
  auto small = Floor(4);
  const auto whole = engine::draw::ClusterMesh(*small);
  ASSERT_EQ(whole.clusters.size(), 1u);
  EXPECT_EQ(whole.indices, small->indices);
  for (unsigned i : {0u, 1u, 9999u}) small->indices.push_back(i);
  EXPECT_FALSE(engine::draw::ClusterMesh(*small).valid);
}

TEST(MeshClusters, OnlyThePartsOfALargeMeshInViewAreInTheFramesLists) {
  app::Runner runner(app::Runner::FixtureOptions());
  auto floor = Floor(60);
  runner.engine().scenes().Register(93, "floor", [&](platform::Scene& s) {
    platform::GameObject* eye = s.CreateGameObject("Eye");
    eye->tag = "MainCamera";
    // Standing at one corner, looking out along it: most of the floor is behind.
    eye->transform()->SetPosition({-28, 1.7f, -28});
    eye->transform()->SetRotation(platform::Quat::LookRotation({-1, -0.2f, -1}));
    eye->AddComponent<platform::Camera>();
    platform::GameObject* g = s.CreateGameObject("Floor");
    g->AddComponent<platform::MeshFilter>()->mesh = floor;
    g->AddComponent<platform::MeshRenderer>()->material = std::make_shared<platform::Material>();
  });
  runner.Boot(93);
  const auto draws = runner.drawn().MeshesOf("Floor");
  ASSERT_FALSE(draws.empty());
  unsigned drawn = 0;
  for (const auto* d : draws) drawn += d->indexCount;
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(drawn, floor->indices.size() / 4) << "the parts behind the eye are left out";
  EXPECT_GT(runner.drawn().last().partsCulled, 0);
}

}  // namespace
