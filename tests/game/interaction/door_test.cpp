/*
 * Checks a door's four opening methods, one per colour, against a locked and an unlocked padlock.
 * SetUp boots a small scene in which Build creates the door with its padlock, animators, pieces
 * and pause panel, and leaves pointers to them in DoorScene. Both tests then run once per row of
 * kColours, call the row's method directly and read the outcome from audio counts, animator
 * triggers, component states, saved preferences and the advert counter. The opened flags are
 * static members of InventoryManager, so they outlive a scene and are reset before each boot.
 */
#include "game/interaction/door.h"

#include <gtest/gtest.h>

#include "game/interaction/inventory_manager.h"
#include "game/level/gmanager.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/render.h"
#include "tests/game/fixture_scene.h"

namespace {

using game::Door;
using game::InventoryManager;
using testing_support::Make;

// Filled by Build while the scene boots and null before that. The scene creates the objects; these
// are plain pointers for the tests to look through.
struct DoorScene {
  Door* door = nullptr;
  platform::Rigidbody* padlock = nullptr;
  platform::Animator* frame = nullptr;  // the door's own animator, on its parent
  platform::Animator* second = nullptr;
  platform::GameObject* pieces[2] = {};
  platform::GameObject* pausePanel = nullptr;
};

// A silent clip. Its name matters, because PlayCount is asked for the sounds by these names.
std::shared_ptr<const platform::AudioClip> Clip(const char* name) {
  auto c = std::make_shared<platform::AudioClip>();
  c->name = name;
  c->samples.assign(2205, 0);
  return c;
}

void Build(platform::Scene& s, DoorScene& out) {
  platform::GameObject* gm = Make(s, "Gmanager");
  out.pausePanel = Make(s, "PausePanel", false);
  auto* gmanager = gm->AddComponent<game::Gmanager>();
  gmanager->PausePanel = out.pausePanel;

  platform::GameObject* frame = Make(s, "DoorFrame");
  // Unlike anim2, this animator is handed to no field of the door, which has to find it by itself.
  // Keep the door a child of this object.
  out.frame = frame->AddComponent<platform::Animator>();
  platform::GameObject* doorObject = s.CreateGameObject("THE_DOOR", frame->transform());
  doorObject->AddComponent<platform::AudioSource>();
  out.door = doorObject->AddComponent<Door>();
  platform::GameObject* shaker = Make(s, "DoorShaker");
  out.second = shaker->AddComponent<platform::Animator>();
  platform::GameObject* padlock = Make(s, "Padlock");
  out.padlock = padlock->AddComponent<platform::Rigidbody>();
  // Kinematic and without gravity is how a hanging padlock is represented; the opening test
  // reverses both settings to make it fallen.
  out.padlock->SetKinematic(true);
  out.padlock->SetUseGravity(false);

  // The door's own object is also its first piece, so opening has to switch off its collider and
  // renderer while the object stays active.
  out.pieces[0] = doorObject;
  out.pieces[1] = Make(s, "DoorPiece2");
  for (platform::GameObject* piece : out.pieces) {
    piece->AddComponent<platform::BoxCollider>();
    piece->AddComponent<platform::MeshRenderer>();
  }
  // Only the piece standing in the doorway cuts the navigation mesh.
  out.pieces[0]->AddComponent<platform::NavMeshObstacle>();
  out.door->Lock = out.padlock;
  out.door->doors = {out.pieces[0], out.pieces[1]};
  out.door->locked_Sfx = Clip("door_locked");
  out.door->open_Sfx = Clip("door_open");
  out.door->anim2 = out.second;
  out.door->_Gmanager = gmanager;
}

struct Colour {
  const char* label;
  void (*open)(Door&);
  // Points at the static flag itself, so the table can be built before a scene exists and a test
  // still reads the current value.
  bool* opened;
  const char* key;
  // Whether a locked door triggers anim2 as well as the animator on its parent.
  bool rattlesBoth;
  // Whether opening also brings adverts, a stopped clock and the pause panel.
  bool pauses;
};

// Two rows differ from the rest: green opens without pausing, and orange rattles just the animator
// on its parent.
const Colour kColours[] = {
    {"green", [](Door& d) { d.OpenDoor(); }, &InventoryManager::green_door_opened,
     game::keys::Opened_Green_Door, true, false},
    {"red", [](Door& d) { d.Open_RED_Door(); }, &InventoryManager::red_door_opened,
     game::keys::Opened_Red_Door, true, true},
    {"blue", [](Door& d) { d.Open_BLUE_Door(); }, &InventoryManager::blue_door_opened,
     game::keys::Opened_Blue_Door, true, true},
    {"orange", [](Door& d) { d.Open_ORANGE_Door(); }, &InventoryManager::orange_door_opened,
     game::keys::Opened_Orange_Door, false, true},
};

class DoorTest : public ::testing::TestWithParam<Colour> {
 protected:
  void SetUp() override {
    // Must come before the boot: a flag left true by an earlier opening would fail the locked
    // test's check that the door is still shut.
    testing_support::ResetProcessFlags();
    testing_support::BootFixture(runner, [this](platform::Scene& s) { Build(s, scene); });
  }
  app::Runner runner{app::Runner::FixtureOptions()};
  DoorScene scene;
};

TEST_P(DoorTest, RattlesWhileItsPadlockHangsAndChangesNothing) {
  const Colour& c = GetParam();
  c.open(*scene.door);
  EXPECT_EQ(runner.audio().PlayCount("door_locked"), 1);
  EXPECT_EQ(runner.audio().PlayCount("door_open"), 0);
  EXPECT_EQ(scene.frame->TriggerCount("locked"), 1);
  EXPECT_EQ(scene.second->TriggerCount("locked"), c.rattlesBoth ? 1 : 0);
  EXPECT_FALSE(*c.opened);
  // Asks for the key's absence instead of a value of 0, so that writing a zero would also count as
  // a change.
  EXPECT_FALSE(runner.prefs().HasKey(c.key));
  for (platform::GameObject* piece : scene.pieces) {
    EXPECT_TRUE(piece->GetComponent<platform::Collider>()->enabled());
    EXPECT_TRUE(piece->GetComponent<platform::MeshRenderer>()->enabled());
  }
  EXPECT_TRUE(scene.pieces[0]->GetComponent<platform::NavMeshObstacle>()->enabled());
  EXPECT_EQ(runner.adverts().interstitials, 0);
  EXPECT_FALSE(scene.pausePanel->activeSelf());
}

TEST_P(DoorTest, OpensOnceItsPadlockHasFallen) {
  const Colour& c = GetParam();
  // Both settings are reversed, so the test does not depend on which of them the door looks at.
  scene.padlock->SetUseGravity(true);
  scene.padlock->SetKinematic(false);
  c.open(*scene.door);
  EXPECT_EQ(runner.audio().PlayCount("door_open"), 1);
  EXPECT_EQ(runner.audio().PlayCount("door_locked"), 0);
  EXPECT_EQ(scene.frame->TriggerCount("locked"), 0);
  for (platform::GameObject* piece : scene.pieces) {
    // Still there, but neither seen nor solid.
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_FALSE(piece->GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(piece->GetComponent<platform::MeshRenderer>()->enabled());
  }
  // The chasers may walk through now; the piece without an obstacle opened all the same.
  EXPECT_FALSE(scene.pieces[0]->GetComponent<platform::NavMeshObstacle>()->enabled());
  EXPECT_TRUE(*c.opened);
  EXPECT_EQ(runner.prefs().GetInt(c.key), 1);
  if (c.pauses) {
    // One opening of a red, blue or orange door counts two interstitials; green takes the other
    // branch with none and the clock still at 1.
    EXPECT_EQ(runner.adverts().interstitials, 2);
    EXPECT_EQ(runner.engine().time().timeScale, 0.0f);
    EXPECT_TRUE(scene.pausePanel->activeSelf());
  } else {
    EXPECT_EQ(runner.adverts().interstitials, 0);
    EXPECT_EQ(runner.engine().time().timeScale, 1.0f);
    EXPECT_FALSE(scene.pausePanel->activeSelf());
  }
}

// The label ends up in the test's name, so labels must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryColour, DoorTest, ::testing::ValuesIn(kColours),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
