#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "nav_fixtures.h"

namespace {

using engine::nav::BuildNavMeshUncached;
using engine::nav::NavMesh;
using engine::nav::PathExists;
using platform::Vec3;
using namespace nav_test;

class CorridorTest : public ::testing::Test {
 protected:
  std::unique_ptr<NavMesh> mesh = BuildNavMeshUncached(TwoRoomsAndCorridor(), TestSettings());
};

TEST_F(CorridorTest, OpenCorridorJoinsTheRooms) {
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(PathExists(*mesh, kWestRoom, kEastRoom));
}

TEST_F(CorridorTest, DoorObstacleClosesTheCorridorUntilItIsRemoved) {
  ASSERT_TRUE(mesh);
  auto door = mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  ASSERT_NE(door, 0u);
  mesh->Flush();
  EXPECT_TRUE(mesh->UpToDate());
  EXPECT_FALSE(PathExists(*mesh, kWestRoom, kEastRoom));
  EXPECT_FALSE(PathExists(*mesh, kEastRoom, kWestRoom));
  // Each side is still walkable on its own.
  EXPECT_TRUE(PathExists(*mesh, kWestRoom, kWestRoom + Vec3{0, 0, 3}));

  mesh->RemoveObstacle(door);
  mesh->Flush();
  EXPECT_TRUE(PathExists(*mesh, kWestRoom, kEastRoom));
}

TEST_F(CorridorTest, ManyObstaclesQueuedAtOnceAllCut) {
  ASSERT_TRUE(mesh);
  // More than the tile cache takes per update, and the door among the last of them.
  for (int i = 0; i < 100; ++i)
    ASSERT_NE(mesh->AddBoxObstacle({-9.0f + 0.05f * i, 1, 4.5f}, {0.1f, 1, 0.1f}), 0u);
  mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  mesh->Flush();
  EXPECT_EQ(mesh->ObstacleCount(), 101);
  EXPECT_FALSE(PathExists(*mesh, kWestRoom, kEastRoom));
}

// A box turned about y must close what the same box built into the level geometry closes.
struct TurnedBoxCase {
  float yaw;
  bool closes;
};
class TurnedObstacleTest : public ::testing::TestWithParam<TurnedBoxCase> {};

TEST_P(TurnedObstacleTest, TurnedBoxBlocksLikeTheSameBoxInTheGeometry) {
  const auto [yaw, closes] = GetParam();
  // A long thin bar: across the corridor when turned 90 degrees, along it when not.
  const Vec3 centre{0, 1, 0}, half{1.8f, 1, 0.2f};
  auto mesh = BuildNavMeshUncached(TwoRoomsAndCorridor(), TestSettings());
  ASSERT_TRUE(mesh);
  mesh->AddBoxObstacle(centre, half, yaw);
  mesh->Flush();
  EXPECT_EQ(!PathExists(*mesh, kWestRoom, kEastRoom), closes);

  auto level = TwoRoomsAndCorridor();
  const float c[3] = {centre.x, centre.y, centre.z}, e[3] = {half.x, half.y, half.z};
  level.AddBox(c, e, yaw);
  auto baked = BuildNavMeshUncached(level, TestSettings());
  ASSERT_TRUE(baked);
  EXPECT_EQ(!PathExists(*baked, kWestRoom, kEastRoom), closes);
}

INSTANTIATE_TEST_SUITE_P(Yaws, TurnedObstacleTest,
                         ::testing::Values(TurnedBoxCase{0, false}, TurnedBoxCase{90, true},
                                           TurnedBoxCase{-90, true}, TurnedBoxCase{180, false}));

// Turning by +30 degrees must swing the bar's +x end towards -z (positive yaw turns +z towards
// +x), the same way for the obstacle and for the level geometry.
TEST(TurnedObstacle, PositiveYawTurnsLikeTheWorldDoes) {
  auto floor = [] {
    engine::nav::NavGeometry g;
    g.AddQuad(-6, -6, 6, 6, 0);
    return g;
  };
  const Vec3 centre{0, 1, 0}, half{4, 1, 0.3f};
  // Bar end at +x lands near (3.46, -2); the opposite diagonal (3.46, 2) stays clear.
  const Vec3 hit{3.46f, 0, -2.0f}, miss{3.46f, 0, 2.0f};
  const Vec3 probe{0.2f, 2, 0.2f};

  auto mesh = BuildNavMeshUncached(floor(), TestSettings());
  ASSERT_TRUE(mesh);
  mesh->AddBoxObstacle(centre, half, 30);
  mesh->Flush();
  Vec3 p;
  auto onMeshNear = [&](const NavMesh& m, Vec3 at) {
    return m.NearestPoint(at, probe, &p) && Distance({p.x, 0, p.z}, at) < 0.05f;
  };
  EXPECT_FALSE(onMeshNear(*mesh, hit));
  EXPECT_TRUE(onMeshNear(*mesh, miss));

  auto level = floor();
  const float c[3] = {centre.x, centre.y, centre.z}, e[3] = {half.x, half.y, half.z};
  level.AddBox(c, e, 30);
  auto baked = BuildNavMeshUncached(level, TestSettings());
  ASSERT_TRUE(baked);
  EXPECT_FALSE(onMeshNear(*baked, hit));
  EXPECT_TRUE(onMeshNear(*baked, miss));
}

}  // namespace
