// The whole escape played on foot in both level scenes: the autopilot walks with the joystick,
// turns with the look area and presses only the prompts the focus ray shows.
#include <gtest/gtest.h>

#include <string>

#include "game/interaction/inventory_manager.h"
#include "scenes/level/level_builder.h"
#include "tests/e2e/escape_walk.h"
#include "tests/support/autopilot.h"

namespace {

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
  void SetUp() override {
    escape_test::FreshProcess();
    runner.Boot(GetParam());
    pilot.CalmChasers();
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
  for (const Step& s : kRoute) {
    ASSERT_TRUE(Play(s)) << "at " << s.name;
    ASSERT_FALSE(Active("WinCanvas")) << "won early at " << s.name;
  }
  ASSERT_TRUE(Play(kLast));
  EXPECT_TRUE(Active("WinCanvas"));
  EXPECT_TRUE(Active("WinCamera"));
  EXPECT_FALSE(Active("Exitdoor1"));
  // The white padlock ended it, so the player is gone from the scene as well.
  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Active("Dozara"));
  EXPECT_FALSE(Active("Vudi"));
  EXPECT_EQ(static_cast<engine::headless::MemoryPrefStore&>(runner.prefs()).size(), 0u)
      << "the store still holds a key";
  // Six milestones paused the game, each with two advert requests.
  EXPECT_EQ(runner.adverts().interstitials, 2 * 6);
}

TEST_P(EscapeOnFoot, AShutDoorHoldsThePlayerAndOnceOpenedHeWalksThrough) {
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

INSTANTIATE_TEST_SUITE_P(BothCameras, EscapeOnFoot,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex),
                         [](const auto& p) {
                           return p.param == scenes::level::kFirstPersonIndex ? "FirstPerson"
                                                                              : "ThirdPerson";
                         });

}  // namespace
