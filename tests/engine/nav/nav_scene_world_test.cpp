/*
 * Boots small scenes through the application's runner and checks navigation as game code meets it:
 * agents that walk, stop and teleport, doors that open, floors of several kinds, and a bake reused
 * on reload. A test hands Load a builder that lays out the objects and stores pointers in the
 * test's locals, which are used once Load has returned. Time then moves through Frames and
 * Seconds, so a check made before the next such call sees what a setter did by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/runner/runner.h"
#include "nav_fixtures.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::NavMeshAgent;
using platform::NavMeshObstacle;
using platform::Scene;
using platform::Vec3;

float FlatGap(Vec3 a, Vec3 b) {
  return platform::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// Every test gets its own cache folder, so bakes from other runs never leak in.
class SceneNav : public ::testing::Test {
 protected:
  // Declared before the runner because members are destroyed in reverse order: the folder outlives
  // the runner that was given it.
  nav_test::TempFolder cache;
  std::unique_ptr<app::Runner> runner;

  void SetUp() override {
    app::Runner::Options o = app::Runner::FixtureOptions();
    o.bakeFolder = cache.Path();
    runner = std::make_unique<app::Runner>(o);
  }
  void TearDown() override { runner.reset(); }

 public:
  // Takes the centre and full size of the box, in world terms, as the position is set after the
  // parent. A floor of height 1 is therefore placed at y = -0.5 to have its top at y = 0.
  static GameObject* Box(Scene& s, const char* name, Vec3 at, Vec3 size, GameObject* parent) {
    GameObject* g = s.CreateGameObject(name, parent ? parent->transform() : nullptr);
    g->transform()->SetPosition(at);
    g->AddComponent<platform::BoxCollider>()->SetSize(size);
    return g;
  }
  // The room split by a wall with a gap at its east end, as in the other navigation tests.
  static GameObject* WallRoom(Scene& s) {
    GameObject* level = s.CreateGameObject("Level");
    level->AddComponent<platform::NavMeshStatic>()->agentRadius = 0.4f;
    Box(s, "Floor", {0, -0.5f, 0}, {20, 1, 20}, level);
    // Spans x from -10 to 6 (centre -2, half of 16 either way), which leaves 6 < x < 10 open on a
    // floor that ends at x = 10.
    Box(s, "Wall", {-2, 1, 0}, {16, 2, 0.5f}, level);
    return level;
  }
  static NavMeshAgent* Agent(Scene& s, Vec3 at, float stopping = 0.0f) {
    GameObject* g = s.CreateGameObject("Chaser");
    g->transform()->SetPosition(at);
    auto* a = g->AddComponent<NavMeshAgent>();
    a->radius = 0.4f;
    a->stoppingDistance = stopping;
    return a;
  }
  // Index 1 is what Boot starts and what a reload has to name. Call this before touching any
  // pointer that the builder fills in.
  void Load(platform::SceneBuilder builder) {
    runner->engine().scenes().Register(1, "nav", std::move(builder));
    runner->Boot(1);
  }
};

TEST_F(SceneNav, AgentObjectWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    WallRoom(s);
    agent = Agent(s, nav_test::kSouthOfWall, 1.5f);
  });
  agent->SetDestination(nav_test::kNorthOfWall);
  // Speed is sampled on every frame because it is back to zero at the end. The furthest x proves
  // the route, since a way north has to pass the wall's end at x = 6; -100 lies west of the floor,
  // so the first frame replaces it.
  float fastest = 0, furthestEast = -100;
  for (int i = 0; i < 60 * 20; ++i) {
    runner->Frames(1);
    fastest = std::max(fastest, agent->velocity().Magnitude());
    furthestEast = std::max(furthestEast, agent->transform()->position().x);
  }
  EXPECT_GT(furthestEast, 6.0f);
  EXPECT_NEAR(fastest, agent->speed, 0.1f * agent->speed);
  // The band brackets the stopping distance of 1.5: above 1.6 the agent gave up early, below 1.2
  // it ran on towards the point.
  const float left = FlatGap(agent->transform()->position(), nav_test::kNorthOfWall);
  EXPECT_LE(left, 1.6f);
  EXPECT_GE(left, 1.2f);
  EXPECT_EQ(agent->velocity().Magnitude(), 0.0f);
  // Zero although at least 1.2 units of ground are left: an agent halted by its stopping distance
  // reports nothing remaining.
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

// Navigation turns a walking agent about y only: a tilt the game gives it stays through every
// turn that follows, and the turn goes with the way it walks.
TEST_F(SceneNav, AWalkingAgentKeepsATiltTheGameGaveItThroughItsTurns) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    WallRoom(s);
    agent = Agent(s, nav_test::kSouthOfWall);
  });
  agent->SetDestination(nav_test::kNorthOfWall);
  runner->Frames(60);
  platform::Transform* t = agent->transform();
  const float yawThen = t->eulerAngles().y;
  t->SetEulerAngles({12, yawThen, 0});
  float turned = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    runner->Frames(1);
    // The peak is kept because the yaw may swing back later; the absolute value counts a turn to
    // either side.
    turned = std::max(turned, std::fabs(platform::mathf::DeltaAngle(yawThen, t->eulerAngles().y)));
    EXPECT_NEAR(t->eulerAngles().x, 12, 0.01f) << "frame " << i;
    if (agent->velocity().Magnitude() > 0.5f) {
      const Vec3 way = agent->velocity().Normalized();
      // The tilt points forward out of the ground plane, so height is dropped and the length
      // restored before comparing. A dot product above 0.8 allows about 37 degrees between facing
      // and travel, which leaves room for a turn in progress.
      const Vec3 facing = Vec3{t->forward().x, 0, t->forward().z}.Normalized();
      EXPECT_GT(platform::Dot(way, facing), 0.8f) << "frame " << i;
    }
  }
  // Without this, an agent that hardly turned would keep its tilt and prove nothing.
  EXPECT_GT(turned, 45) << "round the wall's end";
}

TEST_F(SceneNav, StoppedAgentHaltsAtOnceAndIgnoresNewDestinations) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    WallRoom(s);
    agent = Agent(s, {-9, 0, -6});
  });
  agent->SetDestination({9, 0, -6});
  runner->Seconds(1.0f);
  ASSERT_GT(agent->velocity().Magnitude(), 2.0f);
  agent->isStopped = true;
  // Read with no frame in between, so setting isStopped has to clear the velocity by itself.
  EXPECT_EQ(agent->velocity().Magnitude(), 0.0f);
  const Vec3 at = agent->transform()->position();
  // Given during the stop and not repeated afterwards: arriving there at the end shows that the
  // destination was held, not dropped.
  agent->SetDestination({-9, 0, -8});
  runner->Seconds(2.0f);
  EXPECT_LT(FlatGap(agent->transform()->position(), at), 0.05f);
  agent->isStopped = false;
  runner->Seconds(4.0f);
  EXPECT_LT(FlatGap(agent->transform()->position(), {-9, 0, -8}), 0.3f);
}

TEST_F(SceneNav, TimeScaleZeroFreezesAgents) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    WallRoom(s);
    agent = Agent(s, {-9, 0, -6});
  });
  agent->SetDestination({9, 0, -6});
  runner->Seconds(0.5f);
  runner->engine().time().timeScale = 0;
  const Vec3 at = agent->transform()->position();
  runner->Seconds(2.0f);
  // Compared exactly, as no step at all may be taken. The destination is not set again later, so
  // the walk must resume by itself.
  EXPECT_EQ(agent->transform()->position(), at);
  runner->engine().time().timeScale = 1;
  runner->Seconds(0.5f);
  EXPECT_GT(agent->transform()->position().x, at.x + 0.5f);
}

TEST_F(SceneNav, AgentActivatedLaterStartsFromItsTransformAndGameCodeMovesTeleport) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    WallRoom(s);
    agent = Agent(s, {-8, 0, -8});
    agent->gameObject()->SetActive(false);
  });
  agent->SetDestination({-8, 0, 8});  // set while inactive, like a chaser waiting for its turn
  runner->Seconds(1.0f);
  EXPECT_EQ(agent->transform()->position(), Vec3(-8, 0, -8));
  agent->gameObject()->SetActive(true);
  runner->Seconds(0.5f);
  EXPECT_GT(FlatGap(agent->transform()->position(), {-8, 0, -8}), 0.3f);

  agent->transform()->SetPosition({-8, 0, 6});  // put back by game code
  runner->Frames(1);
  // Some distance is allowed because the agent may take a step of its own in this frame. One
  // pulled back to its old place would be south of the wall, more than 6 units off.
  EXPECT_LT(FlatGap(agent->transform()->position(), {-8, 0, 6}), 0.2f);
  runner->Seconds(3.0f);
  EXPECT_LT(FlatGap(agent->transform()->position(), {-8, 0, 8}), 0.3f);
}

// Two rooms joined by a corridor, closed by a door piece that carries an obstacle.
struct DoorOpening {
  const char* name;
  void (*open)(GameObject& door);
  bool atEndOfFrame;  // a destroy, like any destroy, takes effect when the frame ends
};
// The parameter comes through WithParamInterface because SceneNav already derives from Test;
// TestWithParam would bring in that base a second time.
class SceneDoor : public SceneNav, public ::testing::WithParamInterface<DoorOpening> {};

TEST_P(SceneDoor, OpeningTheDoorMakesPathsPassAtOnce) {
  GameObject* door = nullptr;
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    GameObject* level = s.CreateGameObject("Level");
    level->AddComponent<platform::NavMeshStatic>()->agentRadius = 0.4f;
    Box(s, "West", {-6, -0.5f, 0}, {8, 1, 10}, level);
    Box(s, "Corridor", {0, -0.5f, 0}, {4, 1, 3}, level);
    Box(s, "East", {6, -0.5f, 0}, {8, 1, 10}, level);
    // Under the marker, but its obstacle keeps it out of the baked geometry.
    door = Box(s, "RED_DOOR", {0, 1, 0}, {0.4f, 2, 3.2f}, level);
    // At 3.2 the obstacle is wider than the 3 units of corridor, so no strip stays open beside it.
    door->AddComponent<NavMeshObstacle>()->size = {0.4f, 2, 3.2f};
    agent = Agent(s, nav_test::kWestRoom);
  });
  const Scene& scene = runner->scene();
  EXPECT_FALSE(platform::nav::PathExists(scene, nav_test::kWestRoom, nav_test::kEastRoom));
  agent->SetDestination(nav_test::kEastRoom);
  runner->Seconds(4.0f);
  // The door's west face is at x = -0.2; less the agent's radius of 0.4, its centre should get no
  // further than about -0.6.
  EXPECT_LT(agent->transform()->position().x, -0.5f);

  GetParam().open(*door);
  if (GetParam().atEndOfFrame) runner->Frames(1);
  // No frame in between: a query right after the tap already sees the open door.
  EXPECT_TRUE(platform::nav::PathExists(scene, nav_test::kWestRoom, nav_test::kEastRoom));
  // The agent still holds the destination it got while the door was shut and must find the new way
  // without being told again.
  runner->Seconds(6.0f);
  EXPECT_LT(FlatGap(agent->transform()->position(), nav_test::kEastRoom), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SceneDoor,
    ::testing::Values(
        DoorOpening{"ObstacleDisabled",
                    [](GameObject& d) {
                      d.GetComponent<platform::BoxCollider>()->SetEnabled(false);
                      d.GetComponent<NavMeshObstacle>()->SetEnabled(false);
                    },
                    false},
        DoorOpening{"ObjectDeactivated", [](GameObject& d) { d.SetActive(false); }, false},
        DoorOpening{"ObjectDestroyed", [](GameObject& d) { d.scene()->Destroy(&d); }, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Floors given in the ways a scene builder might: boxes (mirrored or not) and meshes wound
// either way round.
struct FloorCase {
  const char* name;
  void (*add)(Scene& s, GameObject* level);
};
class SceneFloor : public SceneNav, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(SceneFloor, AnyFloorColliderIsWalkable) {
  Load([&](Scene& s) {
    GameObject* level = s.CreateGameObject("Level");
    level->AddComponent<platform::NavMeshStatic>();
    GetParam().add(s, level);
  });
  EXPECT_TRUE(platform::nav::PathExists(runner->scene(), {-4, 0, -4}, {4, 0, 4}));
}

TEST_P(SceneFloor, AnAgentObjectStandsOnTheFloorAtYZero) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    GameObject* level = s.CreateGameObject("Level");
    level->AddComponent<platform::NavMeshStatic>();
    GetParam().add(s, level);
    agent = SceneNav::Agent(s, {-4, 0, -4});
  });
  agent->SetDestination({4, 0, 4});
  // Both extremes are tracked so that a single bad frame shows even if the height is right again
  // at the end.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    runner->Frames(1);
    lowest = std::min(lowest, agent->transform()->position().y);
    highest = std::max(highest, agent->transform()->position().y);
  }
  EXPECT_GT(FlatGap(agent->transform()->position(), {-4, 0, -4}), 2.0f) << "it walked";
  EXPECT_NEAR(lowest, 0.0f, 0.02f);
  EXPECT_NEAR(highest, 0.0f, 0.02f);
}

// Two triangles share the diagonal from corner 0 to corner 2. Unflipped, the cross product of the
// edges leaving a triangle's first corner points down: (10, 0, 0) x (10, 0, 10) = (0, -100, 0).
// Flipping swaps the last two indices, which turns it up.
std::shared_ptr<platform::Mesh> Quad(bool flip) {
  auto m = std::make_shared<platform::Mesh>();
  m->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  m->indices =
      flip ? std::vector<unsigned>{0, 2, 1, 0, 3, 2} : std::vector<unsigned>{0, 1, 2, 0, 2, 3};
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Floors, SceneFloor,
    ::testing::Values(FloorCase{"Box",
                                [](Scene& s, GameObject* l) {
                                  SceneNav::Box(s, "F", {0, -0.5f, 0}, {10, 1, 10}, l);
                                }},
                      FloorCase{"MirroredBox",
                                [](Scene& s, GameObject* l) {
                                  // A scale of -1 on x covers the same ground but reverses the
                                  // winding of the box's triangles.
                                  SceneNav::Box(s, "F", {0, -0.5f, 0}, {10, 1, 10}, l)
                                      ->transform()
                                      ->SetLocalScale({-1, 1, 1});
                                }},
                      FloorCase{"MeshOneWay",
                                [](Scene& s, GameObject* l) {
                                  s.CreateGameObject("F", l->transform())
                                      ->AddComponent<platform::MeshCollider>()
                                      ->SetMesh(Quad(false));
                                }},
                      FloorCase{"MeshOtherWay",
                                [](Scene& s, GameObject* l) {
                                  s.CreateGameObject("F", l->transform())
                                      ->AddComponent<platform::MeshCollider>()
                                      ->SetMesh(Quad(true));
                                }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SceneNav, TriggersRigidBodiesAndUnmarkedGeometryAreNotBaked) {
  Load([&](Scene& s) {
    WallRoom(s);
    // A trigger and a falling padlock across the gap must not close it; geometry outside the
    // marked hierarchy is not walkable.
    GameObject* level = s.Find("Level");
    // This box and the next both span x from 6 to 10, the whole gap, so baking either would cut
    // the route.
    Box(s, "Zone", {8, 1, 0}, {4, 2, 1}, level)
        ->GetComponent<platform::BoxCollider>()
        ->SetTrigger(true);
    Box(s, "Padlock", {8, 1, 0.5f}, {4, 2, 0.5f}, level)->AddComponent<platform::Rigidbody>();
    // This floor spans x from 35 to 45, so the query from 38 to 42 fails for want of a mesh, not
    // for want of ground.
    Box(s, "Elsewhere", {40, -0.5f, 0}, {10, 1, 10}, nullptr);
  });
  EXPECT_TRUE(
      platform::nav::PathExists(runner->scene(), nav_test::kSouthOfWall, nav_test::kNorthOfWall));
  EXPECT_FALSE(platform::nav::PathExists(runner->scene(), {38, 0, 0}, {42, 0, 0}));
}

TEST_F(SceneNav, SceneWithoutMarkersHasNoMeshAndAgentsStand) {
  NavMeshAgent* agent = nullptr;
  Load([&](Scene& s) {
    Box(s, "Floor", {0, -0.5f, 0}, {20, 1, 20}, nullptr);
    agent = Agent(s, {0, 0, 0});
  });
  agent->SetDestination({5, 0, 5});
  runner->Seconds(1.0f);
  EXPECT_EQ(agent->transform()->position(), Vec3(0, 0, 0));
  EXPECT_FALSE(platform::nav::PathExists(runner->scene(), {0, 0, 0}, {5, 0, 5}));
}

TEST_F(SceneNav, ReloadingTheSceneLoadsItsBake) {
  Load([&](Scene& s) { WallRoom(s); });
  runner->Frames(1);
  // The same runner keeps the same folder, so this load can find what the first one stored. The
  // first had to build, as its folder started empty.
  runner->engine().scenes().LoadScene(1);
  runner->Frames(2);
  int built = 0, loaded = 0;
  for (const auto& line : runner->log().Lines()) {
    // With position 0, rfind can match at the start of the line alone, so this is a prefix test
    // whose result adds 1 or 0.
    built += line.rfind("Navigation: mesh built", 0) == 0;
    loaded += line.rfind("Navigation: mesh loaded from its bake", 0) == 0;
  }
  EXPECT_EQ(built, 1);
  EXPECT_EQ(loaded, 1);
}

}  // namespace
