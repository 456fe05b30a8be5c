// The level's chain of doors: each coloured door is the only way on to things the escape needs,
// so none of them is a shortcut that may be left shut.
#include <gtest/gtest.h>

#include <vector>

#include "game/interaction/door.h"
#include "game/interaction/door_piece.h"
#include "game/interaction/yellow_door.h"
#include "platform/nav.h"
#include "scenes/level/level_layout.h"
#include "tests/support/level_session.h"
#include "tests/support/process_flags.h"

namespace {

using level_test::LevelSession;
using platform::GameObject;

struct Gate {
  const char* door;
  std::vector<const char*> behind;  // items the escape needs, first reached through this door
};
// In the order the player meets them; what lies behind a door lies behind every later one too.
const Gate kChain[] = {
    {"GREEN_DOOR", {"Plank", "RedKey", "Mallet"}},
    {"RED_DOOR", {"BlueKey"}},
    {"BLUE_DOOR", {"OrangeKey", "WaterGun", "Wrench"}},
    {"ORANGE_DOOR", {"YellowKey", "Hammer"}},
    {"YELLOW_DOOR", {"WhiteKey", "Code"}},
};

class LevelChain : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    testing_support::ResetProcessFlags();
    s.Boot(GetParam());
  }
  bool Reachable(const char* item) {
    platform::Vec3 at = s.Get(item).transform()->position();
    return platform::nav::PathExists(s.runner.scene(), scenes::level::Start().position, at);
  }
  // Every piece of a coloured door, as its own opening would leave it.
  void Open(const char* name) {
    GameObject& door = s.Get(name);
    if (auto* d = door.GetComponent<game::Door>()) {
      for (GameObject* piece : d->doors) game::OpenPiece(*piece);
    } else {
      ASSERT_NE(door.GetComponent<game::YellowDoor>(), nullptr)
          << name << " has nothing to open it";
      game::OpenPiece(door);
    }
    s.runner.Frames(1);
  }
  LevelSession s;
};

TEST_P(LevelChain, EachDoorIsTheOnlyWayOnToWhatLiesBehindIt) {
  for (size_t i = 0; i < std::size(kChain); ++i) {
    SCOPED_TRACE(kChain[i].door);
    for (size_t later = i; later < std::size(kChain); ++later)
      for (const char* item : kChain[later].behind) EXPECT_FALSE(Reachable(item)) << item;
    Open(kChain[i].door);
    for (const char* item : kChain[i].behind) EXPECT_TRUE(Reachable(item)) << item;
  }
}

TEST_P(LevelChain, ThePurpleDoorHasNothingThatOpensIt) {
  GameObject& purple = s.Get("PURPLE_DOOR");
  EXPECT_EQ(purple.GetComponent<game::Door>(), nullptr);
  EXPECT_EQ(purple.GetComponent<game::YellowDoor>(), nullptr);
  ASSERT_NE(purple.GetComponent<platform::BoxCollider>(), nullptr);
  EXPECT_FALSE(purple.GetComponent<platform::BoxCollider>()->isTrigger());
}

INSTANTIATE_TEST_SUITE_P(BothLevels, LevelChain,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex));

}  // namespace
