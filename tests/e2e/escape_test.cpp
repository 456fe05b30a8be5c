// The escape, played end to end in both level scenes through the prompts alone.
#include <gtest/gtest.h>

#include <vector>

#include "game/interaction/inventory_manager.h"
#include "game/state/save_keys.h"
#include "scenes/level/level_builder.h"
#include "tests/e2e/escape_walk.h"

namespace {

using escape_test::Move;
using escape_test::Walker;
using platform::Vec3;

// The chain: each door opens onto what the next steps need. Hub: the green key. West room
// (green door): the plank and its spot, the red key, the mallet. Middle room (red door): the
// striker and the blue key. East room (blue door): the orange key, the water gun and its stand,
// the wrench and the circus board. Exit hall (orange door): the yellow key, the hammer once the
// striker has rung, and the exit wall with its two nailed planks, white padlock, code board and
// escape board. Closet (yellow door): the white key, the code note once the water gun is on its
// stand. (These steps stand the player by each thing; the walked escape goes on foot.)
const Move kOpening[] = {
    {"GreenKey", {-4, 0, -17.2f}, "GreenKeyHand"},
    {"Green_Lock", {-12.4f, 0, -5.8f}, "GreenLockHand"},
    {"GREEN_DOOR", {-13, 0, -6}, "GreenDoorHand", 0.8f},
    {"Plank", {-17, 0, -1.2f}, "PlankPickHand"},
    {"Plank_transparent", {-13.5f, 0, 3.8f}, "PlankPlaceHand", 0, true},
    {"RedKey", {-15, 0, 0.8f}, "RedKeyHand"},
    {"Red_Lock", {-8.8f, 0, 2.6f}, "RedLockHand"},
    {"RED_DOOR", {-9, 0, 2}, "RedDoorHand", 0.8f, true},
    {"BlueKey", {0, 0, 1.8f}, "BlueKeyHand"},
    {"Blue_Lock", {5.2f, 0, 2.6f}, "BlueLockHand"},
    {"BLUE_DOOR", {5, 0, 2}, "BlueDoorHand", 0.8f, true},
};
const Move kMiddle[] = {
    {"Wrench", {16, 0, -0.2f}, "WrenchPickHand"},
    {"Circus_Board", {18, 0, 4}, "Circus_BoardHand", 0, true},
    {"Escape_Board", {3, 0, 17.5f}, "Escape_BoardHand"},
    {"OrangeKey", {15, 0, -1.2f}, "OrangeKeyHand"},
    {"Orange_Lock", {8.8f, 0, 14.6f}, "OrangeLockHand"},
    {"ORANGE_DOOR", {9, 0, 14}, "OrangeDoorHand", 0.8f, true},
    {"WaterGun", {12, 0, 6.8f}, "WaterGunPickHand"},
    {"WaterGun_Stand_Detector", {16, 0, 12.3f}, "WaterGunPlaceHand"},
    {"Code", {-16, 0, 15.8f}, "CodePickHand"},
    {"Code_Board", {-3, 0, 17.5f}, "CodePlaceHand"},
    {"YellowKey", {4, 0, 14.8f}, "YellowKeyHand"},
    {"YELLOW_DOOR", {-5.5f, 0, 17}, "YellowDoorHand", 0.5f},
    {"Mallet", {-11, 0, 9.8f}, "MalletPickHand"},
    {"Mallet_Receiver", {3, 0, 6.3f}, "Mallet_Receiver_Hand", 0, true},
    {"Hammer", {-3, 0, 11.8f}, "HammerPickHand"},
    {"Hammer_Plank_Up", {0, 0, 17.5f}, "Hammer_Plak_Up_Hand"},
    {"Hammer_Plank_Down", {0, 0, 17.5f}, "Hammer_Plak_Down_Hand"},
    {"WhiteKey", {-12, 0, 15.8f}, "WhiteKeyHand"},
};
const Move kLast = {"White_Lock", {0.6f, 0, 17.5f}, "WhiteLockHand"};

class EscapeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    escape_test::FreshProcess();
    runner.Boot(GetParam());
    ASSERT_NE(runner.scene().physics(), nullptr) << "the focus ray needs the physics world";
  }
  bool Active(const char* name) {
    platform::GameObject* g = runner.FindAny(name);
    return g && g->activeInHierarchy();
  }
  void PlayAll(const Move* begin, const Move* end) {
    for (const Move* m = begin; m != end; ++m) {
      ASSERT_TRUE(walker.Play(*m));
      ASSERT_FALSE(Active("WinCanvas")) << "won early at " << m->target;
    }
  }
  void ExpectWon() {
    EXPECT_TRUE(Active("WinCanvas"));
    EXPECT_TRUE(Active("WinCamera"));
    EXPECT_FALSE(Active("Exitdoor1"));
    EXPECT_FALSE(Active("Dozara"));
    EXPECT_FALSE(Active("Vudi"));
    EXPECT_TRUE(game::InventoryManager::gameover_dozara);
    EXPECT_TRUE(game::InventoryManager::gameover_vudi);
    EXPECT_EQ(walker.store().size(), 0u) << "the store still holds a key";
  }
  app::Runner runner;
  Walker walker{runner};
};

TEST_P(EscapeTest, APlayerEscapesThroughThePromptsAlone) {
  PlayAll(std::begin(kOpening), std::end(kOpening));
  PlayAll(std::begin(kMiddle), std::end(kMiddle));
  ASSERT_TRUE(walker.Play(kLast));
  ExpectWon();
  // The white padlock ended it, so the player is gone from the scene as well.
  EXPECT_FALSE(Active("Player"));
  // Six milestones pause the game (plank, circus board, mallet, red, blue and orange doors),
  // each with two advert requests.
  EXPECT_EQ(runner.adverts().interstitials, 2 * 6);
}

TEST_P(EscapeTest, AReloadInTheMiddleContinuesWhereThePlayerLeftIt) {
  PlayAll(std::begin(kOpening), std::end(kOpening));
  // Empty hands here: the blue key went into its padlock.
  walker.store().Save();
  runner.Boot(GetParam());
  EXPECT_TRUE(game::InventoryManager::blue_door_opened);
  EXPECT_FALSE(Active("GREEN_DOOR"));
  EXPECT_TRUE(Active("Plank_Placed"));
  EXPECT_FALSE(Active("GreenKey"));
  PlayAll(std::begin(kMiddle), std::end(kMiddle));
  ASSERT_TRUE(walker.Play(kLast));
  ExpectWon();
}

INSTANTIATE_TEST_SUITE_P(BothCameras, EscapeTest,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex),
                         [](const auto& p) {
                           return p.param == scenes::level::kFirstPersonIndex ? "FirstPerson"
                                                                              : "ThirdPerson";
                         });

}  // namespace
