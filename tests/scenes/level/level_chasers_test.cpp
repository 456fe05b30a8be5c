// The chasers' side of the level as built: where they may walk while the doors are shut and
// once one is open.
#include <gtest/gtest.h>

#include "../../support/level_session.h"
#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "game/interaction/door_piece.h"
#include "platform/nav.h"
#include "scenes/level/level_layout.h"
#include "tests/support/process_flags.h"

namespace {

// Runs each test against both levels, booted afresh every time with the build index as the
// parameter.
class LevelChasers : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Flags kept in static variables outlive a scene and even a test, so they are cleared before
    // booting; otherwise doors opened by an earlier test could already count as open here.
    testing_support::ResetProcessFlags();
    s.Boot(GetParam());
  }
  level_test::LevelSession s;
};

TEST_P(LevelChasers, ShutDoorsKeepVudiOutOfTheHubAndOpenedOnesLetItThrough) {
  const platform::Vec3 hub = scenes::level::Start().position;
  const platform::Vec3 vudi = scenes::level::VudiPost();
  // Vudi's room lies three doors from the hub: each shut one is enough to keep it out.
  for (const char* door : {"BLUE_DOOR", "RED_DOOR"}) {
    // Asked before each door is opened: first with all three shut, then with only the blue one
    // open. The check after the loop covers blue and red open with green still shut, and only the
    // last door lets the path through.
    EXPECT_FALSE(platform::nav::PathExists(s.runner.scene(), vudi, hub)) << "before " << door;
    game::OpenPiece(s.Get(door));
    // One frame passes between opening the door and the next path query, so the level has taken in
    // the change.
    s.runner.Frames(1);
  }
  EXPECT_FALSE(platform::nav::PathExists(s.runner.scene(), vudi, hub));
  game::OpenPiece(s.Get("GREEN_DOOR"));
  s.runner.Frames(1);
  EXPECT_TRUE(platform::nav::PathExists(s.runner.scene(), vudi, hub));
}

TEST_P(LevelChasers, BothChasersAreWiredForTheirLevelsView) {
  const bool firstPerson = GetParam() == scenes::level::kFirstPersonIndex;
  auto& dozara = *s.Get("Dozara").GetComponent<game::Dozara>();
  auto& vudi = *s.Get("Vudi").GetComponent<game::Vudi>();
  // Both chasers carry the view as a flag of their own, and it must match the level that was
  // booted, not a default.
  EXPECT_EQ(dozara.FirstPerson, firstPerson);
  EXPECT_EQ(vudi.FirstPerson, firstPerson);
  EXPECT_FALSE(s.Active("Dozara")) << "it arrives after thirty seconds";
  EXPECT_TRUE(s.Active("Vudi"));
  EXPECT_EQ(vudi.MobDistanceRun, 50.0f);
  EXPECT_NE(vudi.vudi_gameover_camera, nullptr);
  // The wiring is crosswise: each chaser holds the other's audio source, so swapping the two would
  // leave each with its own.
  EXPECT_EQ(dozara.vudi_music, s.Get("Vudi").GetComponent<platform::AudioSource>());
  EXPECT_EQ(vudi.dozara_music, s.Get("Dozara").GetComponent<platform::AudioSource>());
  EXPECT_FALSE(s.Active("_BloodCanvas"));
  EXPECT_TRUE(s.Active("BlackPanel"));
  EXPECT_FALSE(s.Active("GameOverPanel"));
}

INSTANTIATE_TEST_SUITE_P(BothLevels, LevelChasers,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex));

}  // namespace
