/*
 * Drives a padlock through its click handlers in a small hand-built scene. LockTest resets the
 * process flags, then boots a runner whose scene builder fills LockScene with raw pointers; the
 * tests put an item in hand, click, and read back the bodies, the stored preferences, the sound
 * play counts and which objects are active. One parameterised suite covers the five colours, and
 * two further tests store exit steps first to see when the white padlock ends the level. What the
 * player carries is static on InventoryManager and so is not tied to one scene.
 */
#include "game/interaction/lock.h"

#include <gtest/gtest.h>

#include "game/interaction/inventory_manager.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "tests/game/fixture_scene.h"

namespace {

using game::InventoryManager;
using game::ItemKind;
using game::Lock;
using testing_support::Make;

// Silent clip, 2205 zero samples long. The name matters most, as PlayCount is asked for it later.
std::shared_ptr<const platform::AudioClip> Clip(const char* name) {
  auto c = std::make_shared<platform::AudioClip>();
  c->name = name;
  c->samples.assign(2205, 0);
  return c;
}

platform::Rigidbody* Hanging(platform::GameObject* g) {
  auto* body = g->AddComponent<platform::Rigidbody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  return body;
}

// Both flags must have flipped since Hanging set them: a body that is no longer kinematic but
// still has gravity off does not count as fallen.
bool FallenBody(const platform::Rigidbody* body) {
  return !body->isKinematic() && body->useGravity();
}

// Non-owning pointers into the booted scene; they are null until Build has run and are good only
// while the scene's objects exist.
struct LockScene {
  InventoryManager* im = nullptr;
  Lock* lock = nullptr;
  platform::Rigidbody* own = nullptr;
  platform::Rigidbody* twin = nullptr;
  platform::GameObject *exitDoor = nullptr, *winCanvas = nullptr, *winCamera = nullptr,
                       *canvas = nullptr, *dozara = nullptr, *vudi = nullptr, *player = nullptr;
};

void Build(platform::Scene& s, LockScene& out) {
  out.im = Make(s, "InventoryManager")->AddComponent<InventoryManager>();
  // One key of each kind the padlocks take, lying in the scene.
  for (const auto& item : game::kItems) {
    Make(s, std::string("Lying_") + item.tag)->tag = item.tag;
  }
  platform::GameObject* padlock = Make(s, "Padlock");
  out.own = Hanging(padlock);
  padlock->AddComponent<platform::AudioSource>()->clip = Clip("padlock_drop");
  out.lock = padlock->AddComponent<Lock>();
  platform::GameObject* twin = Make(s, "Twin");
  out.twin = Hanging(twin);

  out.exitDoor = Make(s, "Exitdoor1");
  out.winCanvas = Make(s, "WinCanvas", false);
  out.winCamera = Make(s, "WinCamera", false);
  out.canvas = Make(s, "Canvas");
  out.dozara = Make(s, "Dozara");
  out.vudi = Make(s, "Vudi");
  out.player = Make(s, "Player");
  platform::GameObject* music = Make(s, "WinMusic");
  auto* winMusic = music->AddComponent<platform::AudioSource>();
  winMusic->clip = Clip("win_music");

  out.lock->RelatedLock = twin;
  out.lock->WinCamera = out.winCamera;
  out.lock->WinCanvas = out.winCanvas;
  out.lock->_Canvas = out.canvas;
  out.lock->_Dozara = out.dozara;
  out.lock->_Vudi = out.vudi;
  out.lock->_Player = out.player;
  out.lock->WinMusic = winMusic;
}

struct Colour {
  const char* label;
  ItemKind key;
  void (*click)(Lock&);
  const char* opened;
  bool twinFalls;
};

// RelatedLock is wired to the same twin for all five rows, yet orange and white expect it to stay
// hanging. The lambdas capture nothing, which lets them convert to the plain function pointer in
// Colour.
const Colour kColours[] = {
    {"green", ItemKind::GreenKey, [](Lock& l) { l.Click_Green_Lock(); },
     game::keys::Opened_Green_Lock, true},
    {"red", ItemKind::RedKey, [](Lock& l) { l.Click_Red_Lock(); }, game::keys::Opened_Red_Lock,
     true},
    {"blue", ItemKind::BlueKey, [](Lock& l) { l.Click_Blue_Lock(); }, game::keys::Opened_Blue_Lock,
     true},
    {"orange", ItemKind::OrangeKey, [](Lock& l) { l.Click_Orange_Lock(); },
     game::keys::Opened_Orange_Lock, false},
    {"white", ItemKind::WhiteKey, [](Lock& l) { l.Click_White_Lock(); },
     game::keys::Opened_White_Lock, false},
};

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flags outlive a test, so they are reset before the scene boots.
    testing_support::ResetProcessFlags();
    testing_support::BootFixture(runner, [this](platform::Scene& s) { Build(s, scene); });
  }
  app::Runner runner{app::Runner::FixtureOptions()};
  LockScene scene;
};

class LockColourTest : public LockTest, public ::testing::WithParamInterface<Colour> {};

TEST_P(LockColourTest, StaysHangingForAPlayerWithoutItsKey) {
  const Colour& c = GetParam();
  // The wrong item in hand is as good as none.
  scene.im->Wrench_Pick();
  c.click(*scene.lock);
  EXPECT_TRUE(scene.own->isKinematic());
  EXPECT_TRUE(scene.twin->isKinematic());
  EXPECT_FALSE(runner.prefs().HasKey(c.opened));
  EXPECT_EQ(runner.audio().PlayCount("padlock_drop"), 0);
  // A refused click must not use up what the player holds.
  EXPECT_TRUE(InventoryManager::has_wrench);
}

TEST_P(LockColourTest, FallsWithItsTwinAndUsesTheKeyUp) {
  const Colour& c = GetParam();
  scene.im->Pick(c.key);
  ASSERT_TRUE(InventoryManager::Carried(c.key));
  c.click(*scene.lock);
  EXPECT_TRUE(FallenBody(scene.own));
  EXPECT_EQ(FallenBody(scene.twin), c.twinFalls);
  EXPECT_EQ(runner.audio().PlayCount("padlock_drop"), 1);
  EXPECT_FALSE(InventoryManager::Carried(c.key));
  EXPECT_EQ(runner.prefs().GetInt(c.opened), 1);
  // Alone, no padlock ends the level.
  EXPECT_FALSE(scene.winCanvas->activeSelf());
  EXPECT_TRUE(scene.player->activeSelf());
}

// The label becomes the end of the test name, such as FallsWithItsTwinAndUsesTheKeyUp/green, so
// labels must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryColour, LockColourTest, ::testing::ValuesIn(kColours),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(LockTest, TheWhitePadlockEndsTheLevelWhenItIsTheLastExitStep) {
  for (const char* key :
       {game::keys::HammerPlank_up_Destroyed, game::keys::HammerPlank_down_Destroyed,
        game::keys::CodePlaced, game::keys::EscapeScreenBoardRepaired})
    runner.prefs().SetInt(key, 1);
  scene.im->Whitekey_Pick();
  scene.lock->Click_White_Lock();
  EXPECT_FALSE(scene.exitDoor->activeSelf());
  EXPECT_FALSE(scene.canvas->activeSelf());
  EXPECT_TRUE(scene.winCanvas->activeSelf());
  EXPECT_TRUE(scene.winCamera->activeSelf());
  EXPECT_FALSE(scene.player->activeSelf());
  EXPECT_FALSE(scene.dozara->activeSelf());
  EXPECT_FALSE(scene.vudi->activeSelf());
  EXPECT_TRUE(InventoryManager::gameover_dozara);
  EXPECT_TRUE(InventoryManager::gameover_vudi);
  EXPECT_EQ(runner.audio().PlayCount("win_music"), 1);
  EXPECT_FALSE(runner.prefs().HasKey(game::keys::Opened_White_Lock));
  // CodePlaced was stored as 1 above, so its absence shows that the ending clears it, rather than
  // merely skipping the write for the white padlock.
  EXPECT_FALSE(runner.prefs().HasKey(game::keys::CodePlaced));
}

TEST_F(LockTest, AnExitStepStoredAsTwoDoesNotCount) {
  for (const char* key :
       {game::keys::HammerPlank_up_Destroyed, game::keys::HammerPlank_down_Destroyed,
        game::keys::EscapeScreenBoardRepaired})
    runner.prefs().SetInt(key, 1);
  // Three steps hold 1 and this one holds 2. A check for a present or non-zero value would let the
  // level end here, so the step has to be compared with 1. The padlock still opens and stores its
  // own 1.
  runner.prefs().SetInt(game::keys::CodePlaced, 2);
  scene.im->Whitekey_Pick();
  scene.lock->Click_White_Lock();
  EXPECT_FALSE(scene.winCanvas->activeSelf());
  EXPECT_TRUE(scene.exitDoor->activeSelf());
  EXPECT_FALSE(InventoryManager::gameover_dozara);
  EXPECT_EQ(runner.prefs().GetInt(game::keys::Opened_White_Lock), 1);
}

}  // namespace
