/*
 * Tests agents that walk over a navigation mesh under a crowd. A test adds an agent, gives it a
 * destination and calls Update frame by frame through Advance, checking position, velocity and
 * arrival either at the end or after every frame. The crowd works on a mesh it does not own, so
 * the mesh must outlive it, and obstacles flushed into that mesh change the agents' routes while
 * they walk. The cases cover braking, stopping, odd frame times, warping, doors that open and
 * close, and standing height.
 */
#include "engine/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/nav/nav_mesh_builder.h"
#include "nav_fixtures.h"

namespace {

using engine::nav::BuildNavMeshUncached;
using engine::nav::NavAgentId;
using engine::nav::NavAgentParams;
using engine::nav::NavCrowd;
using engine::nav::NavMesh;
using platform::Vec3;
using namespace nav_test;

// Distance over the ground: height is dropped so that a small vertical offset cannot upset the
// arrival checks.
float Flat(Vec3 a, Vec3 b) {
  return platform::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

NavAgentParams Walker(float speed = 3.5f, float stopping = 0.0f) {
  NavAgentParams p;
  p.radius = 0.4f;
  p.speed = speed;
  p.acceleration = 8.0f;
  p.stoppingDistance = stopping;
  return p;
}

// Runs whole frames until `seconds` is reached; 1 s at 1/30 is about 30 updates. The callback runs
// after each Update, so it sees that frame's new state, and an empty one is skipped.
void Advance(NavCrowd& crowd, float seconds, float dt = 1.0f / 30.0f,
             const std::function<void()>& eachFrame = {}) {
  for (float t = 0; t < seconds; t += dt) {
    crowd.Update(dt);
    if (eachFrame) eachFrame();
  }
}

class WallRoom : public ::testing::Test {
 protected:
  // Declared before the crowd, which is built from it: members are created in this order and
  // destroyed in reverse.
  std::unique_ptr<NavMesh> mesh = BuildNavMeshUncached(RoomWithWall(), TestSettings());
  NavCrowd crowd{*mesh};
};

class StoppingDistanceTest : public WallRoom, public ::testing::WithParamInterface<float> {};

TEST_P(StoppingDistanceTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  const float stopping = GetParam();
  NavAgentId a = crowd.AddAgent(kSouthOfWall, Walker(3.5f, stopping));
  ASSERT_GE(a, 0);
  ASSERT_TRUE(crowd.SetDestination(a, kNorthOfWall));
  bool throughWall = false;
  float furthestEast = -100;
  Advance(crowd, 25.0f, 1.0f / 30.0f, [&] {
    Vec3 p = crowd.Position(a);
    // The wall runs along z = 0 and its gap lies beyond x = 6, so being this close to the line
    // with a smaller x means the agent went through it.
    throughWall |= std::fabs(p.z) < 0.25f && p.x < 6.0f;
    furthestEast = std::max(furthestEast, p.x);
  });
  EXPECT_FALSE(throughWall);
  EXPECT_GT(furthestEast, 6.0f);  // it went round by the gap
  EXPECT_TRUE(crowd.Arrived(a));
  const float left = Flat(crowd.Position(a), kNorthOfWall);
  EXPECT_LE(left, stopping + 0.1f);
  // Together with the upper bound this gives a band: for a stopping distance of 2.5 the agent must
  // rest between 2.2 and 2.6 from the target.
  EXPECT_GE(left, stopping - 0.3f);  // it stopped where it should, not on the target
  EXPECT_EQ(crowd.Velocity(a).Magnitude(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest, ::testing::Values(0.0f, 1.0f, 2.5f));

TEST_F(WallRoom, ArrivingAgentSlowsBeforeItStops) {
  NavAgentId a = crowd.AddAgent({-8, 0, -5}, Walker(4.0f, 2.0f));
  crowd.SetDestination(a, {4, 0, -5});
  // -1 means not yet measured. The first frame closer than 3 units fills it in and later frames
  // leave it alone.
  float speedAtThree = -1;
  Advance(crowd, 8.0f, 1.0f / 30.0f, [&] {
    float gap = Flat(crowd.Position(a), {4, 0, -5});
    if (speedAtThree < 0 && gap < 3.0f) speedAtThree = crowd.Velocity(a).Magnitude();
  });
  // Braking at 8 u/s2 to rest 1 unit later allows 4 u/s at most, and the agent is still moving.
  EXPECT_GT(speedAtThree, 0.5f);
  // The agent stops 2 units short, so at a gap of 3 it has 1 unit left to brake in: sqrt(2 * 8 *
  // 1) = 4, plus 0.3 of tolerance for the frame steps.
  EXPECT_LE(speedAtThree, std::sqrt(2.0f * 8.0f * 1.0f) + 0.3f);
  EXPECT_TRUE(crowd.Arrived(a));
}

class WalkingSpeedTest : public WallRoom, public ::testing::WithParamInterface<float> {};

TEST_P(WalkingSpeedTest, WalkingVelocityIsAboutTheSpeedAndFallsToZeroWhenStopped) {
  const float speed = GetParam();
  NavAgentId a = crowd.AddAgent({-9, 0, -6}, Walker(speed));
  crowd.SetDestination(a, {9, 0, -6});
  // Long enough to reach full speed, as 6 u/s at 8 u/s2 takes 0.75 s, and too short to finish the
  // 18 unit walk, so the agent is neither speeding up nor braking when measured.
  Advance(crowd, 1.5f);
  EXPECT_NEAR(crowd.Velocity(a).Magnitude(), speed, 0.1f * speed);
  EXPECT_NEAR(crowd.FacingYaw(a), 90.0f, 5.0f);  // walking along +x

  crowd.SetStopped(a, true);
  // Read before any Update, so SetStopped itself must clear the velocity.
  EXPECT_EQ(crowd.Velocity(a).Magnitude(), 0.0f);  // at once, not after a deceleration
  const Vec3 at = crowd.Position(a);
  Advance(crowd, 1.0f, 1.0f / 30.0f, [&] { EXPECT_EQ(crowd.Velocity(a).Magnitude(), 0.0f); });
  EXPECT_LT(Flat(crowd.Position(a), at), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WalkingSpeedTest, ::testing::Values(2.0f, 3.5f, 6.0f));

TEST_F(WallRoom, StoppedAgentRecordsButIgnoresANewDestinationUntilReleased) {
  NavAgentId a = crowd.AddAgent({-8, 0, -6}, Walker(3.5f, 0.5f));
  crowd.SetDestination(a, {-8, 0, -2});
  Advance(crowd, 0.5f);
  crowd.SetStopped(a, true);
  const Vec3 at = crowd.Position(a);
  const Vec3 fresh{5, 0, -6};
  // A stopped agent still accepts the goal and returns true. It is stored for later, and releasing
  // the agent below is enough to send it there.
  EXPECT_TRUE(crowd.SetDestination(a, fresh));
  Advance(crowd, 3.0f);
  EXPECT_LT(Flat(crowd.Position(a), at), 1e-3f);
  EXPECT_LT(Flat(crowd.Destination(a), fresh), 0.05f);
  EXPECT_TRUE(crowd.IsStopped(a));

  crowd.SetStopped(a, false);
  Advance(crowd, 8.0f);
  EXPECT_TRUE(crowd.Arrived(a));
  // The stopping distance of 0.5 plus 0.1 of tolerance.
  EXPECT_LE(Flat(crowd.Position(a), fresh), 0.6f);
}

TEST_F(WallRoom, SpeedZeroNeverMoves) {
  NavAgentId a = crowd.AddAgent(kSouthOfWall, Walker(0.0f));
  const Vec3 at = crowd.Position(a);
  ASSERT_TRUE(crowd.SetDestination(a, {5, 0, -5}));
  Advance(crowd, 5.0f, 1.0f / 30.0f, [&] { EXPECT_EQ(crowd.Velocity(a).Magnitude(), 0.0f); });
  EXPECT_LT(Flat(crowd.Position(a), at), 1e-4f);
  // Standing still is not arriving: the goal was accepted and is still some way off.
  EXPECT_FALSE(crowd.Arrived(a));
}

class FrozenFrameTest : public WallRoom, public ::testing::WithParamInterface<float> {};

TEST_P(FrozenFrameTest, ZeroOrInvalidDeltaFreezesWalkingAgents) {
  NavAgentId a = crowd.AddAgent({-9, 0, -6}, Walker());
  crowd.SetDestination(a, {9, 0, -6});
  Advance(crowd, 1.0f);
  const Vec3 at = crowd.Position(a), vel = crowd.Velocity(a);
  const float yaw = crowd.FacingYaw(a);
  // Compared exactly afterwards, so even a tiny drift per frame would add up over 100 updates and
  // fail. NaN matters because it fails every ordered comparison and could slip past a plain `dt <=
  // 0` test.
  for (int i = 0; i < 100; ++i) crowd.Update(GetParam());
  EXPECT_EQ(crowd.Position(a), at);
  EXPECT_EQ(crowd.Velocity(a), vel);
  EXPECT_EQ(crowd.FacingYaw(a), yaw);
}

INSTANTIATE_TEST_SUITE_P(Deltas, FrozenFrameTest,
                         ::testing::Values(0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()));

TEST_F(WallRoom, OneLongFrameDoesNotScatterAgents) {
  struct Walk {
    Vec3 from, to;
    NavAgentId id = -1;
    Vec3 before;
  };
  Walk walks[] = {{{-9, 0, -6}, {9, 0, -6}, -1, {}},
                  {{-9, 0, -8}, {9, 0, -8}, -1, {}},
                  {{-8, 0, 6}, {8, 0, 6}, -1, {}}};
  for (auto& w : walks) {
    w.id = crowd.AddAgent(w.from, Walker());
    crowd.SetDestination(w.id, w.to);
  }
  Advance(crowd, 1.0f);
  for (auto& w : walks) w.before = crowd.Position(w.id);

  crowd.Update(5.0f);  // the app stalled

  // The furthest an agent may get in one Update, however long the frame: speed times the longest
  // step times the most steps, plus a little slack. Unlimited, 5 s at 3.5 u/s would be 17.5 units,
  // nearly the whole 18 unit walk.
  const float most = 3.5f * NavCrowd::kMaxStep * NavCrowd::kMaxStepsPerUpdate + 0.05f;
  for (auto& w : walks) {
    const Vec3 now = crowd.Position(w.id);
    EXPECT_LE(Flat(now, w.before), most);
    EXPECT_LT(Flat(now, w.to), Flat(w.before, w.to));  // still heading the same way
    Vec3 onMesh;
    // The narrow 0.1 search box makes this fail for an agent that was thrown off the mesh.
    ASSERT_TRUE(mesh->NearestPoint(now, {0.1f, 1, 0.1f}, &onMesh));
    EXPECT_LT(Flat(onMesh, now), 0.01f);
    EXPECT_LT(crowd.Velocity(w.id).Magnitude(), 3.5f * 1.05f);
  }
  // And they carry on normally afterwards.
  Advance(crowd, 8.0f);
  for (auto& w : walks) EXPECT_TRUE(crowd.Arrived(w.id));
}

// The goal is back on the south side, so after being put north of the wall the agent has to find a
// new route to it without being told again. Its velocity is read before the next Update, so Warp
// itself must clear it.
TEST_F(WallRoom, WarpMovesWithoutWalkingAndKeepsTheGoal) {
  NavAgentId a = crowd.AddAgent(kSouthOfWall, Walker());
  crowd.SetDestination(a, {8, 0, -8});
  Advance(crowd, 0.5f);
  ASSERT_TRUE(crowd.Warp(a, kNorthOfWall));
  EXPECT_LT(Flat(crowd.Position(a), kNorthOfWall), 0.01f);
  EXPECT_EQ(crowd.Velocity(a).Magnitude(), 0.0f);
  Advance(crowd, 15.0f);
  EXPECT_TRUE(crowd.Arrived(a));
  EXPECT_LT(Flat(crowd.Position(a), {8, 0, -8}), 0.2f);
}

TEST(CrowdAndDoor, AgentWaitsAtAClosedDoorAndPassesOnceItOpens) {
  auto mesh = BuildNavMeshUncached(TwoRoomsAndCorridor(), TestSettings());
  ASSERT_TRUE(mesh);
  auto door = mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  mesh->Flush();
  NavCrowd crowd(*mesh);
  NavAgentId a = crowd.AddAgent(kWestRoom, Walker());
  crowd.SetDestination(a, kEastRoom);
  Advance(crowd, 6.0f);
  // Still on the west side of the door, having gone as far as it could.
  EXPECT_LT(crowd.Position(a).x, -0.5f);
  EXPECT_FALSE(crowd.Arrived(a));  // a dead end in front of a door is not an arrival

  mesh->RemoveObstacle(door);
  mesh->Flush();
  // No new destination: the door opening alone sends it on.
  Advance(crowd, 8.0f);
  EXPECT_LT(Flat(crowd.Position(a), kEastRoom), 0.2f);
}

TEST(CrowdAndDoor, ChaserRenewingItsGoalEveryFrameAlsoPassesOnceTheDoorOpens) {
  auto mesh = BuildNavMeshUncached(TwoRoomsAndCorridor(), TestSettings());
  auto door = mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  mesh->Flush();
  NavCrowd crowd(*mesh);
  NavAgentId a = crowd.AddAgent(kWestRoom, Walker());
  // Asks for the same point each frame, a hair away from the room's centre. Constant renewal must
  // neither count as arrival at the closed door nor keep the agent from taking the new route once
  // it opens.
  auto renew = [&] { crowd.SetDestination(a, kEastRoom + Vec3{0, 0, 0.01f}); };
  Advance(crowd, 5.0f, 1.0f / 30.0f, renew);
  EXPECT_LT(crowd.Position(a).x, -0.5f);
  EXPECT_FALSE(crowd.Arrived(a));
  mesh->RemoveObstacle(door);
  mesh->Flush();
  Advance(crowd, 8.0f, 1.0f / 30.0f, renew);
  EXPECT_LT(Flat(crowd.Position(a), kEastRoom), 0.2f);
}

TEST(CrowdAndDoor, AgentWalkingThroughADoorwayStopsShortWhenItCloses) {
  auto mesh = BuildNavMeshUncached(TwoRoomsAndCorridor(), TestSettings());
  NavCrowd crowd(*mesh);
  NavAgentId a = crowd.AddAgent(kWestRoom, Walker());
  crowd.SetDestination(a, kEastRoom);
  // Half a second at 3.5 u/s is at most 1.75 units, so the agent is already under way on a route
  // through the doorway when the door shuts.
  Advance(crowd, 0.5f);
  mesh->AddBoxObstacle(kDoorCentre, kDoorHalf);
  mesh->Flush();
  Advance(crowd, 8.0f);
  EXPECT_LT(crowd.Position(a).x, -0.5f);
}

// The mesh is made from voxels; an agent must still stand on the floor itself, not a voxel
// above it, both where it is put and while it walks.
TEST(CrowdHeight, AnAgentStandsOnTheFloorAtItsOwnHeight) {
  // Heights on both sides of zero and between round values, so that an error from rounding to
  // voxel layers cannot hide behind one lucky floor.
  for (float floor : {0.0f, 1.0f, -0.6f, 2.4f}) {
    SCOPED_TRACE(floor);
    engine::nav::NavGeometry g;
    g.AddQuad(-10, -10, 10, 10, floor);
    std::unique_ptr<NavMesh> mesh = BuildNavMeshUncached(g, TestSettings());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    // Put half a unit above the floor on purpose: AddAgent has to bring it down to the surface.
    NavAgentId a = crowd.AddAgent({-6, floor + 0.5f, -6}, Walker());
    ASSERT_GE(a, 0);
    EXPECT_NEAR(crowd.Position(a).y, floor, 0.02f) << "where it is put";
    ASSERT_TRUE(crowd.SetDestination(a, {6, floor, 6}));
    // Start beyond any real height so that the first frame sets both. Keeping the extremes catches
    // a single frame off the floor, which a check at the end would miss.
    float lowest = 1e9f, highest = -1e9f;
    Advance(crowd, 2.0f, 1.0f / 30.0f, [&] {
      lowest = std::min(lowest, crowd.Position(a).y);
      highest = std::max(highest, crowd.Position(a).y);
    });
    // Guards the height checks: an agent that never moved would pass them without testing
    // anything. In 2 s it can cover about 6 units, allowing for acceleration.
    EXPECT_GT(Flat(crowd.Position(a), {-6, 0, -6}), 3.0f) << "it walked";
    EXPECT_NEAR(lowest, floor, 0.02f);
    EXPECT_NEAR(highest, floor, 0.02f);
    Vec3 on;
    // Asks from one unit above the floor with a search reach of 2 vertically, so the answer must
    // be the surface and not the height of the query.
    ASSERT_TRUE(mesh->NearestPoint({0, floor + 1.0f, 0}, {1, 2, 1}, &on));
    EXPECT_NEAR(on.y, floor, 0.02f) << "the mesh itself";
  }
}

}  // namespace
