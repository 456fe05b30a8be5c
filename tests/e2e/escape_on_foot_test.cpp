// The whole escape played on foot in both level scenes: the autopilot walks with the joystick,
// turns with the look area and presses only the prompts the focus ray shows. Once with the
// chasers held off, once broken by a reload half way, and once with both chasers hunting, where
// every catch restarts the level and the player carries on from what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/interaction/inventory_manager.h"
#include "game/state/item_catalogue.h"
#include "game/state/save_keys.h"
#include "scenes/level/level_builder.h"
#include "tests/support/autopilot.h"
#include "tests/support/process_flags.h"

namespace {

using game::InventoryManager;
using game::ItemKind;
using platform::Vec3;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using walk_test::Autopilot;

constexpr float kReach = 1.6f;      // how close the player walks up to an item on the floor
constexpr float kDoorStand = 1.6f;  // where he stands to work a door or its padlock
constexpr float kDoorway = 1.5f;    // the waypoints either side of a doorway

enum class Do { Take, Use, Unbar, Through };
struct Step {
  Do what;
  const char* name;    // the item, fixture or door
  const char* prompt;  // what to press there (a door's own prompt for Unbar)
  bool pauses = false;
  const char* lock = nullptr;        // Unbar: the padlock on the door, if it has one
  const char* lockPrompt = nullptr;  // Unbar: its prompt
  float standOff = 1.8f;             // Use: how far in front of the fixture to stand
};

// Room by room, as the doors let the player on; he carries one thing at a time, so each is
// taken where it is next needed.
const Step kRoute[] = {
    // Hub.
    {Do::Take, "GreenKey", "GreenKeyHand"},
    {Do::Unbar, "GREEN_DOOR", "GreenDoorHand", false, "Green_Lock", "GreenLockHand"},
    {Do::Through, "GREEN_DOOR", nullptr},
    // West room.
    {Do::Take, "Plank", "PlankPickHand"},
    {Do::Use, "Plank_transparent", "PlankPlaceHand", true},
    {Do::Take, "RedKey", "RedKeyHand"},
    {Do::Unbar, "RED_DOOR", "RedDoorHand", true, "Red_Lock", "RedLockHand"},
    {Do::Take, "Mallet", "MalletPickHand"},
    {Do::Through, "RED_DOOR", nullptr},
    // Middle room.
    {Do::Use, "Mallet_Receiver", "Mallet_Receiver_Hand", true},
    {Do::Take, "BlueKey", "BlueKeyHand"},
    {Do::Unbar, "BLUE_DOOR", "BlueDoorHand", true, "Blue_Lock", "BlueLockHand"},
    {Do::Through, "BLUE_DOOR", nullptr},
    // East room.
    {Do::Take, "OrangeKey", "OrangeKeyHand"},
    {Do::Unbar, "ORANGE_DOOR", "OrangeDoorHand", true, "Orange_Lock", "OrangeLockHand"},
    {Do::Take, "WaterGun", "WaterGunPickHand"},
    {Do::Use, "WaterGun_Stand_Detector", "WaterGunPlaceHand"},
    {Do::Take, "Wrench", "WrenchPickHand"},
    {Do::Use, "Circus_Board", "Circus_BoardHand", true},
    {Do::Through, "ORANGE_DOOR", nullptr},
    // Exit hall: the wrench is still in hand.
    {Do::Use, "Escape_Board", "Escape_BoardHand"},
    {Do::Take, "Hammer", "HammerPickHand"},
    {Do::Use, "Hammer_Plank_Up", "Hammer_Plak_Up_Hand", false, nullptr, nullptr, 2.5f},
    {Do::Use, "Hammer_Plank_Down", "Hammer_Plak_Down_Hand", false, nullptr, nullptr, 2.5f},
    {Do::Take, "YellowKey", "YellowKeyHand"},
    {Do::Unbar, "YELLOW_DOOR", "YellowDoorHand"},
    {Do::Through, "YELLOW_DOOR", nullptr},
    // Closet, and back to the exit wall with each of its two things.
    {Do::Take, "Code", "CodePickHand"},
    {Do::Through, "YELLOW_DOOR", nullptr},
    {Do::Use, "Code_Board", "CodePlaceHand"},
    {Do::Through, "YELLOW_DOOR", nullptr},
    {Do::Take, "WhiteKey", "WhiteKeyHand"},
    {Do::Through, "YELLOW_DOOR", nullptr},
};
const Step kLast = {Do::Use, "White_Lock", "WhiteLockHand"};

class EscapeOnFoot : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { testing_support::ResetProcessFlags(); }
  void Boot() {
    runner.Boot(GetParam());
    if (pilot.calm) testing_support::CalmChasers(runner.scene());
  }
  engine::headless::MemoryPrefStore& store() {
    return static_cast<engine::headless::MemoryPrefStore&>(runner.prefs());
  }
  void ExpectEscaped() {
    EXPECT_TRUE(Active("WinCanvas"));
    EXPECT_TRUE(Active("WinCamera"));
    EXPECT_FALSE(Active("Exitdoor1"));
    // The white padlock ended it, so the player is gone from the scene as well.
    EXPECT_FALSE(Active("Player"));
    EXPECT_FALSE(Active("Dozara"));
    EXPECT_FALSE(Active("Vudi"));
    EXPECT_TRUE(InventoryManager::gameover_dozara);
    EXPECT_TRUE(InventoryManager::gameover_vudi);
    EXPECT_EQ(store().size(), 0u) << "the store still holds a key";
  }
  bool Active(const char* name) {
    platform::GameObject* g = runner.FindAny(name);
    return g && g->activeInHierarchy();
  }

  AssertionResult Take(const Step& s) {
    platform::GameObject* item = pilot.Named(s.name);
    if (!item) return AssertionFailure() << "no " << s.name << " to take";
    const Vec3 at = Autopilot::CentreOf(*item);
    if (auto r = pilot.WalkTo(at, kReach); !r) return r << " (walking to " << s.name << ")";
    if (auto r = pilot.Aim(at); !r) return r;
    if (auto r = pilot.Press(s.prompt); !r) return r << " (at " << s.name << ")";
    if (pilot.Named(s.name)) return AssertionFailure() << s.name << " still lies there";
    return AssertionSuccess();
  }

  AssertionResult Use(const Step& s) {
    if (!pilot.Named(s.name)) return AssertionFailure() << "no " << s.name << " to use";
    if (auto r = pilot.WalkTo(pilot.Before(s.name, s.standOff)); !r)
      return r << " (walking to " << s.name << ")";
    if (auto r = pilot.AimAt(s.name); !r) return r;
    if (auto r = pilot.Press(s.prompt); !r) return r << " (at " << s.name << ")";
    return s.pauses ? pilot.Resume() : AssertionSuccess();
  }

  // Up to a shut door: leaning on it gets the player nowhere; then its padlock, then the door.
  AssertionResult Unbar(const Step& s) {
    const Vec3 stand = pilot.Before(s.name, kDoorStand);
    if (auto r = pilot.WalkTo(stand); !r) return r << " (walking to " << s.name << ")";
    if (auto r = HeldBy(s.name); !r) return r;
    if (auto r = pilot.WalkTo(stand); !r) return r;
    if (s.lock) {
      platform::Rigidbody* padlock = runner.Get(s.lock).GetComponent<platform::Rigidbody>();
      if (auto r = pilot.AimAt(s.lock); !r) return r;
      if (auto r = pilot.Press(s.lockPrompt); !r) return r << " (at " << s.lock << ")";
      if (padlock->isKinematic()) return AssertionFailure() << s.lock << " still hangs";
    }
    if (auto r = pilot.AimAt(s.name, 0.8f); !r) return r;
    if (auto r = pilot.Press(s.prompt); !r) return r << " (at " << s.name << ")";
    if (runner.Get(s.name).GetComponent<platform::BoxCollider>()->enabled())
      return AssertionFailure() << s.name << " did not open";
    return s.pauses ? pilot.Resume() : AssertionSuccess();
  }
  // The player pushes into the shut door and stays on his side of it.
  AssertionResult HeldBy(const char* door) {
    const Vec3 mySide = pilot.FacingNormal(door);
    pilot.Push(Autopilot::Floor(Autopilot::CentreOf(runner.Get(door))), 1.0f);
    const float gap = pilot.Along(door, mySide);
    // The capsule's radius and half the door's thickness: he leans on it, no further.
    if (gap < 0.45f)
      return AssertionFailure() << "walked into the shut " << door << " (" << gap << ")";
    return AssertionSuccess();
  }

  // Through a doorway by its two waypoints; he ends on the far side.
  AssertionResult Through(const Step& s) {
    const Vec3 near = pilot.Before(s.name, kDoorway);
    const Vec3 far = pilot.Before(s.name, -kDoorway);
    if (auto r = pilot.WalkTo(near); !r) return r << " (to " << s.name << ")";
    if (auto r = pilot.WalkTo(far); !r) return r << " (through " << s.name << ")";
    return AssertionSuccess();
  }

  AssertionResult Play(const Step& s) {
    switch (s.what) {
      case Do::Take:
        return Take(s);
      case Do::Use:
        return Use(s);
      case Do::Unbar:
        return Unbar(s);
      case Do::Through:
        return Through(s);
    }
    return AssertionFailure();
  }

  app::Runner runner;
  Autopilot pilot{runner};
};

TEST_P(EscapeOnFoot, APlayerWalksTheWholeEscapeWithTheStickTheLookAreaAndThePrompts) {
  Boot();
  for (const Step& s : kRoute) {
    ASSERT_TRUE(Play(s)) << "at " << s.name;
    ASSERT_FALSE(Active("WinCanvas")) << "won early at " << s.name;
  }
  ASSERT_TRUE(Play(kLast));
  ExpectEscaped();
  // Six milestones paused the game, each with two advert requests.
  EXPECT_EQ(runner.adverts().interstitials, 2 * 6);
}

TEST_P(EscapeOnFoot, AReloadHalfWayContinuesWhereThePlayerLeftIt) {
  Boot();
  // Up to the blue door: the hub, the west room and the middle room done, empty hands (the blue
  // key went into its padlock).
  const Step* resume = std::find_if(std::begin(kRoute), std::end(kRoute), [](const Step& s) {
    return s.what == Do::Through && std::string(s.name) == "BLUE_DOOR";
  });
  ASSERT_NE(resume, std::end(kRoute));
  for (const Step* s = std::begin(kRoute); s != resume; ++s) ASSERT_TRUE(Play(*s)) << s->name;

  store().Save();
  Boot();
  EXPECT_TRUE(InventoryManager::blue_door_opened);
  for (const char* gone : {"GREEN_DOOR", "RED_DOOR", "BLUE_DOOR", "GreenKey", "RedKey", "Plank"})
    EXPECT_FALSE(Active(gone)) << gone;
  EXPECT_TRUE(Active("Plank_Placed"));
  EXPECT_TRUE(Active("Placed_Mallet"));
  // The player starts in the hub again and walks back through the opened doors.
  for (const char* door : {"GREEN_DOOR", "RED_DOOR"})
    ASSERT_TRUE(Through({Do::Through, door, nullptr})) << door;
  for (const Step* s = resume; s != std::end(kRoute); ++s) ASSERT_TRUE(Play(*s)) << s->name;
  ASSERT_TRUE(Play(kLast));
  ExpectEscaped();
}

TEST_P(EscapeOnFoot, AShutDoorHoldsThePlayerAndOnceOpenedHeWalksThrough) {
  Boot();
  ASSERT_TRUE(Take({Do::Take, "GreenKey", "GreenKeyHand"}));
  const Vec3 stand = pilot.Before("GREEN_DOOR", kDoorStand);
  const Vec3 hubSide = pilot.FacingNormal("GREEN_DOOR");
  ASSERT_TRUE(pilot.WalkTo(stand));
  ASSERT_TRUE(HeldBy("GREEN_DOOR"));
  // Straight through the middle of the doorway, still shut: he stays on the hub's side.
  ASSERT_FALSE(pilot.WalkTo(pilot.Before("GREEN_DOOR", -kDoorway), 0.3f, 3.0f));
  EXPECT_GT(pilot.Along("GREEN_DOOR", hubSide), 0.45f);

  ASSERT_TRUE(pilot.WalkTo(stand));
  ASSERT_TRUE(pilot.AimAt("Green_Lock"));
  ASSERT_TRUE(pilot.Press("GreenLockHand"));
  ASSERT_TRUE(pilot.AimAt("GREEN_DOOR", 0.8f));
  ASSERT_TRUE(pilot.Press("GreenDoorHand"));
  ASSERT_TRUE(Through({Do::Through, "GREEN_DOOR", nullptr}));
  EXPECT_LT(pilot.Along("GREEN_DOOR", hubSide), -1.0f) << "on the far side";
}

// ---- with both chasers hunting ----

// The rooms of the chain in the order its doors join them: door i joins room i and room i + 1.
enum Room { Hub, West, Middle, East, ExitHall, Closet };
const char* const kChainDoors[] = {"GREEN_DOOR", "RED_DOOR", "BLUE_DOOR", "ORANGE_DOOR",
                                   "YELLOW_DOOR"};
// Which room a floor point lies in, by the walls of the block-out.
Room RoomAt(Vec3 p) {
  if (p.z < -4) return Hub;
  if (p.x < -7) return p.z > 14 ? Closet : West;
  if (p.x > 7) return East;
  return p.z > 10 ? ExitHall : Middle;
}

// What the escape needs, in the order a player does it; each is done once its progress key is
// 1, so that after a catch the player picks up at the first thing not yet done.
struct Goal {
  Step step;
  const char* done;                // the progress key its use writes
  ItemKind needs;                  // the item it is done with
  const char* lockDone = nullptr;  // Unbar: the padlock's key (once 1, the key is no longer needed)
};
const Goal kGoals[] = {
    {{Do::Unbar, "GREEN_DOOR", "GreenDoorHand", false, "Green_Lock", "GreenLockHand"},
     game::keys::Opened_Green_Door,
     ItemKind::GreenKey,
     game::keys::Opened_Green_Lock},
    {{Do::Use, "Plank_transparent", "PlankPlaceHand", true},
     game::keys::Placed_Plank,
     ItemKind::Plank},
    {{Do::Unbar, "RED_DOOR", "RedDoorHand", true, "Red_Lock", "RedLockHand"},
     game::keys::Opened_Red_Door,
     ItemKind::RedKey,
     game::keys::Opened_Red_Lock},
    {{Do::Use, "Mallet_Receiver", "Mallet_Receiver_Hand", true},
     game::keys::Placed_Mallet,
     ItemKind::Mallet},
    {{Do::Unbar, "BLUE_DOOR", "BlueDoorHand", true, "Blue_Lock", "BlueLockHand"},
     game::keys::Opened_Blue_Door,
     ItemKind::BlueKey,
     game::keys::Opened_Blue_Lock},
    {{Do::Unbar, "ORANGE_DOOR", "OrangeDoorHand", true, "Orange_Lock", "OrangeLockHand"},
     game::keys::Opened_Orange_Door,
     ItemKind::OrangeKey,
     game::keys::Opened_Orange_Lock},
    {{Do::Use, "WaterGun_Stand_Detector", "WaterGunPlaceHand"},
     game::keys::WaterGunPlaced,
     ItemKind::WaterGun},
    {{Do::Use, "Circus_Board", "Circus_BoardHand", true},
     game::keys::CircusScreenBoardRepaired,
     ItemKind::Wrench},
    {{Do::Use, "Escape_Board", "Escape_BoardHand"},
     game::keys::EscapeScreenBoardRepaired,
     ItemKind::Wrench},
    {{Do::Use, "Hammer_Plank_Up", "Hammer_Plak_Up_Hand", false, nullptr, nullptr, 2.5f},
     game::keys::HammerPlank_up_Destroyed,
     ItemKind::Hammer},
    {{Do::Use, "Hammer_Plank_Down", "Hammer_Plak_Down_Hand", false, nullptr, nullptr, 2.5f},
     game::keys::HammerPlank_down_Destroyed,
     ItemKind::Hammer},
    {{Do::Unbar, "YELLOW_DOOR", "YellowDoorHand"},
     game::keys::Opened_Yellow_Door,
     ItemKind::YellowKey},
    {{Do::Use, "Code_Board", "CodePlaceHand"}, game::keys::CodePlaced, ItemKind::Code},
    {{Do::Use, "White_Lock", "WhiteLockHand"}, game::keys::Opened_White_Lock, ItemKind::WhiteKey},
};

class EscapeWithChasers : public EscapeOnFoot {
 protected:
  // A player with lives to spare: the test is about carrying on after catches, however many
  // the chasers make; the fifth catch's game over has its own test.
  static constexpr int kLives = 40;

  static bool Caught() {
    return InventoryManager::gameover_dozara || InventoryManager::gameover_vudi;
  }
  bool Done(const char* key) { return store().GetInt(key) == 1; }
  int DoneCount() {
    return static_cast<int>(std::count_if(std::begin(kGoals), std::end(kGoals),
                                          [&](const Goal& g) { return Done(g.done); }));
  }
  Room Here() { return RoomAt(pilot.Feet()); }
  // Where a goal is worked from: a door from the room before it in the chain, a fixture from
  // its own room.
  Room RoomOf(const Step& s) {
    for (int i = 0; i < static_cast<int>(std::size(kChainDoors)); ++i)
      if (std::string(kChainDoors[i]) == s.name) return static_cast<Room>(i);
    return RoomAt(Autopilot::CentreOf(runner.Get(s.name)));
  }

  // Through the chain's doorways, one room at a time, into `room`.
  AssertionResult GoTo(Room room) {
    for (int guard = 0; Here() != room; ++guard) {
      if (guard > 12) return AssertionFailure() << "lost on the way to room " << room;
      const int here = Here();
      const int door = room > here ? here : here - 1;
      if (auto r = Through({Do::Through, kChainDoors[door], nullptr}); !r) return r;
    }
    return AssertionSuccess();
  }

  // The item of a kind wherever it lies now: the scene's own, or a copy dropped on a catch.
  AssertionResult Fetch(ItemKind kind) {
    const game::ItemInfo& info = game::Info(kind);
    platform::GameObject* item = runner.scene().FindWithTag(info.tag);
    if (!item) return AssertionFailure() << "no " << info.object << " anywhere";
    const Vec3 at = Autopilot::CentreOf(*item);
    if (auto r = GoTo(RoomAt(at)); !r) return r << " (fetching " << info.object << ")";
    if (auto r = pilot.WalkTo(at, kReach); !r) return r << " (walking to " << info.object << ")";
    if (auto r = pilot.Aim(at); !r) return r;
    if (auto r = pilot.Press(info.pickPrompt); !r) return r << " (at " << info.object << ")";
    if (!InventoryManager::Carried(kind)) return AssertionFailure() << info.object << " not taken";
    return AssertionSuccess();
  }

  AssertionResult Work(const Goal& g) {
    const bool lockOpen = !g.lockDone || Done(g.lockDone);
    if (!(g.step.what == Do::Unbar && lockOpen && g.lockDone) &&
        !InventoryManager::Carried(g.needs))
      return Fetch(g.needs);
    if (auto r = GoTo(RoomOf(g.step)); !r) return r;
    if (g.step.what == Do::Use) return Use(g.step);
    // A door: its padlock unless it fell before the catch, then the door itself.
    if (auto r = pilot.WalkTo(pilot.Before(g.step.name, kDoorStand)); !r) return r;
    if (!lockOpen) {
      if (auto r = pilot.AimAt(g.step.lock); !r) return r;
      if (auto r = pilot.Press(g.step.lockPrompt); !r) return r << " (at " << g.step.lock << ")";
    }
    if (auto r = pilot.AimAt(g.step.name, 0.8f); !r) return r;
    if (auto r = pilot.Press(g.step.prompt); !r) return r << " (at " << g.step.name << ")";
    return g.step.pauses ? pilot.Resume() : AssertionSuccess();
  }

  // The catch runs its course and the level is built again from the store.
  AssertionResult AwaitRestart() {
    platform::Scene* caughtIn = &runner.scene();
    for (int i = 0; i < 15 * 60; ++i) {
      runner.Frames(1);
      if (&runner.scene() != caughtIn) {
        runner.Frames(2);
        return AssertionSuccess();
      }
    }
    return AssertionFailure() << "the level never restarted after the catch";
  }
};

TEST_P(EscapeWithChasers, ACaughtPlayerCarriesOnAfterEachRestartUntilHeEscapes) {
  pilot.calm = false;
  pilot.evade = true;
  pilot.interrupted = [] { return Caught(); };
  // A new game's settings: the chaser speed of the settings screen, no countdown.
  store().SetFloat(game::keys::BotSpeed, 3.0f);
  store().SetInt(game::keys::Timer, 0);
  store().SetInt(game::keys::Lifes, kLives);
  store().Save();
  Boot();

  int catches = 0;
  bool dozaraCameOut = false;
  for (int guard = 0; guard < 400 && !Active("WinCanvas"); ++guard) {
    dozaraCameOut = dozaraCameOut || Active("Dozara");
    const Goal* next = std::find_if(std::begin(kGoals), std::end(kGoals),
                                    [&](const Goal& g) { return !Done(g.done); });
    ASSERT_NE(next, std::end(kGoals)) << "everything done, yet no escape";
    AssertionResult worked = Work(*next);
    dozaraCameOut = dozaraCameOut || Active("Dozara");
    if (Active("WinCanvas")) break;
    if (!Caught()) {
      ASSERT_TRUE(worked) << "at " << next->step.name;
      continue;
    }
    ++catches;
    ASSERT_LT(catches, kLives) << "caught on every life";
    const int done = DoneCount();
    ASSERT_TRUE(AwaitRestart());
    ASSERT_FALSE(Caught()) << "the restarted level starts a new chase";
    EXPECT_EQ(store().GetInt(game::keys::Lifes), kLives - catches);
    EXPECT_EQ(DoneCount(), done) << "a catch costs a life, never progress";
    ASSERT_EQ(Here(), Hub) << "the restart puts the player at the start";
  }
  ExpectEscaped();
  EXPECT_TRUE(dozaraCameOut) << "the escape took less than Dozara's thirty seconds";
  std::printf("escaped with both chasers hunting after %d catch(es)\n", catches);
  RecordProperty("catches", catches);
}

INSTANTIATE_TEST_SUITE_P(BothCameras, EscapeWithChasers,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex),
                         [](const auto& p) {
                           return p.param == scenes::level::kFirstPersonIndex ? "FirstPerson"
                                                                              : "ThirdPerson";
                         });

INSTANTIATE_TEST_SUITE_P(BothCameras, EscapeOnFoot,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex),
                         [](const auto& p) {
                           return p.param == scenes::level::kFirstPersonIndex ? "FirstPerson"
                                                                              : "ThirdPerson";
                         });

}  // namespace
