#include <gtest/gtest.h>

#include "scenes/level/level_builder.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;

TEST(LevelEnteredAgain, BehavesTheSameTheSecondTimeInOneRun) {
  LevelSession s;
  s.Boot();
  ASSERT_TRUE(s.Take("RedKey", "RedKeyHand"));
  InventoryManager::green_door_opened = true;  // as if the door had been opened
  s.runner.engine().scenes().LoadScene(scenes::level::kFirstPersonIndex);  // back in, unsaved
  s.runner.Frames(1);

  EXPECT_FALSE(InventoryManager::has_red_key);
  EXPECT_FALSE(s.Active("RedKey_Hand"));
  s.Look("GREEN_DOOR", {0, 0.3f, -1});
  EXPECT_TRUE(s.Active("GreenDoorHand"));

  const size_t keys = s.store().size();
  ASSERT_TRUE(s.Take("Plank", "PlankPickHand"));
  EXPECT_EQ(s.store().size(), keys);             // no phantom red key was dropped
  EXPECT_TRUE(s.Tagged("redkey").size() == 2u);  // the scene's key and its template, no copy
}

}  // namespace
