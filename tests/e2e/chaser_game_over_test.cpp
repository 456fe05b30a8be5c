// Five catches in the real level, from a fresh store: four restarts, then the game is over.
#include <gtest/gtest.h>

#include "../support/level_session.h"
#include "scenes/level/level_layout.h"
#include "tests/support/process_flags.h"

namespace {

using game::InventoryManager;

class FiveCatches : public ::testing::TestWithParam<int> {
 protected:
  level_test::LevelSession s;
};

// Lives go from 5 to 0 in five rounds of the loop, and `lifes` is what each catch leaves. The
// first four restart the level; the fifth shows the panel instead and empties the store,
// CameraType and BotSpeed included.
TEST_P(FiveCatches, TheFifthCatchShowsTheGameOverPanelAndLeavesAnEmptyStore) {
  testing_support::ResetProcessFlags();
  s.runner.prefs().SetFloat("BotSpeed", 3.0f);
  s.runner.prefs().SetInt("CameraType", 2);
  s.Boot(GetParam());
  ASSERT_EQ(s.store().GetInt("Lifes"), 5) << "a fresh store starts with five";
  for (int lifes = 4; lifes >= 0; --lifes) {
    SCOPED_TRACE(testing::Message() << "catch leaving " << lifes);
    // Straight into Vudi's arms.
    s.StandAt(scenes::level::VudiPost() + platform::Vec3{0, 0, -1.4f});
    s.runner.Frames(2);
    ASSERT_TRUE(InventoryManager::gameover_vudi);
    // Long enough for the catch to play out and the level to start again, so the next round finds
    // a fresh one.
    s.runner.Seconds(5.6f);
    if (lifes > 0) {
      EXPECT_EQ(s.store().GetInt("Lifes"), lifes);
      EXPECT_FALSE(InventoryManager::gameover_vudi) << "the level started again";
    }
  }
  EXPECT_TRUE(s.Active("GameOverPanel"));
  EXPECT_FALSE(s.Active("BlackPanel"));
  EXPECT_EQ(s.store().size(), 0u) << "settings are wiped too";
  EXPECT_EQ(s.runner.adverts().interstitials, 5);

  // An emptied store counts as a new game: the next boot gives five lives again, not zero.
  s.Boot(GetParam());
  EXPECT_EQ(s.store().GetInt("Lifes"), 5);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, FiveCatches,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex));

}  // namespace
