// What lies wholly behind a fence or a shut door is left out of the frame's lists, and nothing
// else is: what shows over its top or past its end, what a door that opened shows, what an eye
// standing against the wall might see through the near plane's cut. Read headless from the
// null renderer's record, on a fixture and in the level itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/runner/runner.h"
#include "engine/draw/null_renderer.h"
#include "game/interaction/door.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/blockout.h"

namespace {

using engine::draw::FrameLists;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

constexpr int kOcclusionFixture = 93;

GameObject* Cube(Scene& s, const char* name, Vec3 at, Vec3 size = {1, 1, 1}) {
  GameObject* g = s.CreateGameObject(name);
  g->transform()->SetPosition(at);
  g->AddComponent<platform::MeshFilter>()->mesh = scenes::BoxMesh(size);
  auto material = std::make_shared<platform::Material>();
  material->color = {0.5f, 0.5f, 0.5f, 1};
  g->AddComponent<platform::MeshRenderer>()->material = material;
  return g;
}

// An eye at head height looking down +z at a wall 5 m off, 2 m high and 6 m wide, with a door
// (a drawn box that occludes while it is drawn) in line with it to the left.
class OcclusionTest : public ::testing::Test {
 protected:
  OcclusionTest() : runner(app::Runner::FixtureOptions()) {
    runner.engine().scenes().Register(kOcclusionFixture, "occlusion fixture", [](Scene& s) {
      GameObject* eye = s.CreateGameObject("Eye");
      eye->tag = "MainCamera";
      eye->transform()->SetPosition({0, 1, 0});
      eye->AddComponent<platform::Camera>();
      // Scenery stands for the wall: the object only says what it hides.
      GameObject* wall = s.CreateGameObject("Wall");
      wall->transform()->SetPosition({0, 1, 5});
      wall->AddComponent<platform::Occluder>()->size = {6, 2, 0.5f};
      GameObject* door = Cube(s, "Door", {-4, 1, 5}, {2, 2, 0.3f});
      door->AddComponent<platform::Occluder>()->size = {2, 2, 0.3f};
      Cube(s, "Behind", {0, 0.5f, 10});
      Cube(s, "OverTheTop", {0, 4, 10});
      Cube(s, "PastTheEnd", {8, 0.5f, 10});
      Cube(s, "StraddlingTheEnd", {6, 0.5f, 10});
      Cube(s, "BehindTheDoor", {-8, 0.5f, 10});
      Cube(s, "InFront", {0, 0.5f, 3});
    });
    runner.Boot(kOcclusionFixture);
  }
  bool Drawn(const char* name) const { return !runner.drawn().MeshesOf(name).empty(); }

  app::Runner runner;
};

TEST_F(OcclusionTest, OnlyWhatLiesWhollyBehindAWallOrAShutDoorIsLeftOut) {
  struct Case {
    const char* name;
    bool drawn;
  };
  const Case cases[] = {
      {"Behind", false},    {"BehindTheDoor", false},   {"OverTheTop", true},
      {"PastTheEnd", true}, {"StraddlingTheEnd", true}, {"InFront", true},
      {"Door", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.name), c.drawn) << c.name;
  EXPECT_EQ(runner.drawn().last().occluded, 2);
}

TEST_F(OcclusionTest, ADoorThatOpenedNoLongerHidesWhatIsBehindIt) {
  ASSERT_FALSE(Drawn("BehindTheDoor"));
  runner.Get("Door").GetComponent<platform::MeshRenderer>()->SetEnabled(false);
  runner.Frames(1);
  EXPECT_TRUE(Drawn("BehindTheDoor"));
  EXPECT_FALSE(Drawn("Behind")) << "the wall still hides its side";
  // And the wall hides nothing once it is gone.
  runner.Get("Wall").SetActive(false);
  runner.Frames(1);
  EXPECT_TRUE(Drawn("Behind"));
}

TEST_F(OcclusionTest, AnEyeAgainstTheWallOrBesideItSeesWhatItCould) {
  struct Case {
    const char* where;
    Vec3 eye;
  };
  const Case cases[] = {
      // The wall's face nearer than the near plane reaches at the corners of the view: the
      // plane may cut a hole in it.
      {"against its face", {0, 1, 4.7f}},
      {"within its thickness", {0, 1, 5.1f}},
      // Level with its end, looking along the wall past it.
      {"past its end", {3.6f, 1, 4.9f}},
  };
  GameObject& eye = runner.Get("Eye");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    eye.transform()->SetPosition(c.eye);
    runner.Frames(1);
    EXPECT_TRUE(Drawn("Behind"));
  }
}

// The level's own fences and doors: from where the player starts in the hub, the rooms behind
// the hub's walls are not drawn; through the green door, once it is open, the west room is.
TEST(OcclusionLevel, TheRoomsBehindTheHubsWallsAreDrawnOnlyThroughAnOpenDoor) {
  app::Runner runner;
  runner.Boot(4);
  runner.Frames(2);
  const auto& drawn = runner.drawn();
  ASSERT_TRUE(drawn.last().hasWorld);
  EXPECT_GT(drawn.last().occluded, 0);
  // The middle room's key lies behind the hub's north wall.
  EXPECT_TRUE(drawn.MeshesOf("BlueKey").empty());

  // An eye in the hub looking through the green doorway at the west room's red key.
  runner.Get("MainCamera").GetComponent<platform::Camera>()->SetEnabled(false);
  GameObject* eye = runner.scene().CreateGameObject("TestEye");
  eye->tag = "MainCamera";
  const Vec3 from{-13, 1.5f, -8}, key{-15, 0.1f, 2};
  eye->transform()->SetPosition(from);
  eye->transform()->SetRotation(platform::Quat::LookRotation((key - from).Normalized()));
  eye->AddComponent<platform::Camera>();
  runner.Frames(1);
  EXPECT_FALSE(drawn.MeshesOf("GREEN_DOOR").empty());
  EXPECT_TRUE(drawn.MeshesOf("RedKey").empty()) << "the shut door hides it";

  auto* door = runner.Get("GREEN_DOOR").GetComponent<game::Door>();
  ASSERT_NE(door, nullptr);
  door->Lock->SetKinematic(false);
  door->OpenDoor();
  runner.Frames(2);
  EXPECT_TRUE(drawn.MeshesOf("GREEN_DOOR").empty());
  EXPECT_FALSE(drawn.MeshesOf("RedKey").empty()) << "seen through the open doorway";
}

}  // namespace
