/*
 * Plays the inventory in the level that LevelSession boots, mostly by standing at an item and
 * tapping its prompt as a player would. The tests follow an item from pick to drop and compare the
 * static carried flags, the icons and hand objects, the saved coordinates and the copies lying in
 * the scene. Save and key counts are taken just before an action and compared afterwards, which
 * shows whether it wrote anything.
 */
#include "game/interaction/inventory_manager.h"

#include <gtest/gtest.h>

#include "game/state/item_catalogue.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using game::ItemKind;
using level_test::LevelSession;
using platform::GameObject;
using platform::Vec3;

// The kinds have separate flags, so nothing in the data itself prevents two from being set. A
// count of 1 beside the expected flag proves that the previous item was let go.
int CarriedCount() {
  int n = 0;
  for (const auto& item : game::kItems) n += InventoryManager::Carried(item.kind) ? 1 : 0;
  return n;
}

// Tagged also returns inactive objects, such as picked items and templates, so they are filtered
// out here. Checking the hierarchy also drops objects hidden through a parent.
std::vector<GameObject*> ActiveCopies(LevelSession& s, const char* tag) {
  std::vector<GameObject*> out;
  for (GameObject* g : s.Tagged(tag))
    if (g->activeInHierarchy()) out.push_back(g);
  return out;
}

struct InventoryTest : ::testing::Test {
  LevelSession s;
  void SetUp() override {
    s.Boot();
    // The code note and the hammer are rewards of the water gun and the mallet; these tests
    // take them as if those fixtures were already done.
    s.Get("Code").SetActive(true);
    s.Get("Hammer").SetActive(true);
  }
};

TEST_F(InventoryTest, PickingWithNothingCarriedWritesNothingAndDropsNothing) {
  // Counted after booting, so keys the level itself may have written do not disturb the
  // comparison.
  const size_t keysBefore = s.store().size();
  const int savesBefore = s.store().saves;

  ASSERT_TRUE(s.Take("GreenKey", "GreenKeyHand"));

  EXPECT_EQ(s.store().size(), keysBefore);
  EXPECT_EQ(s.store().saves, savesBefore);
  EXPECT_TRUE(InventoryManager::has_green_key);
  EXPECT_EQ(CarriedCount(), 1);
  EXPECT_FALSE(s.Active("GreenKey"));  // hidden, not destroyed
  // A plain active check cannot tell hidden from destroyed; FindAny still finds the inactive
  // object.
  EXPECT_NE(s.runner.FindAny("GreenKey"), nullptr);
  EXPECT_TRUE(ActiveCopies(s, "greenkey").empty());
  EXPECT_TRUE(s.Active("GreenKey_InventoryIcon"));
  EXPECT_TRUE(s.Active("GreenKey_DropHand"));
  EXPECT_TRUE(s.Active("GreenKey_Hand"));
  EXPECT_EQ(s.runner.audio().PlayCount("PickKeys"), 1);
}

TEST_F(InventoryTest, PickingThePlankWhileCarryingTheRedKeyDropsTheKeyAtTheFeetFirst) {
  ASSERT_TRUE(s.Take("RedKey", "RedKeyHand"));
  const int savesBefore = s.store().saves;

  GameObject& plank = s.Get("Plank");
  // Done by hand instead of through Take, so the feet can be read after moving and before the tap
  // that drops the key there.
  s.StandAt(plank.transform()->position() + Vec3{0, 0, -0.8f});
  s.LookDownAt(plank);
  const Vec3 feet = s.Feet();
  ASSERT_TRUE(s.runner.Tap("PlankPickHand"));

  EXPECT_FLOAT_EQ(s.store().GetFloat("red_key_x"), feet.x);
  EXPECT_FLOAT_EQ(s.store().GetFloat("red_key_y"), feet.y);
  EXPECT_FLOAT_EQ(s.store().GetFloat("red_key_z"), feet.z);
  // Three coordinates are written but saved together, so the whole swap costs one save.
  EXPECT_EQ(s.store().saves, savesBefore + 1);

  auto copies = ActiveCopies(s, "redkey");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->transform()->parent(), nullptr);
  EXPECT_EQ(copies[0]->transform()->position(), feet);
  EXPECT_EQ(copies[0]->transform()->rotation(), platform::Quat::Identity());

  EXPECT_FALSE(s.Active("RedKey_InventoryIcon"));
  EXPECT_FALSE(s.Active("RedKey_DropHand"));
  EXPECT_FALSE(s.Active("RedKey_Hand"));
  EXPECT_TRUE(s.Active("Plank_InventoryIcon"));
  EXPECT_TRUE(s.Active("Plank_DropHand"));
  EXPECT_TRUE(s.Active("Plank_Hand"));
  EXPECT_EQ(s.runner.audio().PlayCount("PickPlank"), 1);
  EXPECT_TRUE(InventoryManager::has_plank);
  EXPECT_EQ(CarriedCount(), 1);
}

TEST_F(InventoryTest, EveryDropAddsACopyAndOnlyTheLatestStaysActive) {
  ASSERT_TRUE(s.Take("Plank", "PlankPickHand"));
  ASSERT_TRUE(s.runner.Tap("Plank_DropHand"));
  EXPECT_FALSE(InventoryManager::has_plank);
  auto first = ActiveCopies(s, "Plank");
  ASSERT_EQ(first.size(), 1u);

  // Takes this particular copy, since the level's own plank is already hidden.
  ASSERT_TRUE(s.TakeObject(*first[0], "PlankPickHand"));
  const Vec3 secondDrop{3, 0, -12};
  s.StandAt(secondDrop);
  ASSERT_TRUE(s.runner.Tap("Plank_DropHand"));

  int inactive = 0;
  std::vector<GameObject*> active;
  for (GameObject* g : s.Tagged("Plank")) {
    // The template carries the same tag and would otherwise be counted among the planks.
    if (g->name == "Plank_Template") continue;
    if (g->activeInHierarchy())
      active.push_back(g);
    else
      ++inactive;
  }
  EXPECT_EQ(inactive, 2);  // the scene's own plank and the first copy
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->transform()->position(), secondDrop);
  EXPECT_FLOAT_EQ(s.store().GetFloat("plank_key_x"), secondDrop.x);
  EXPECT_FLOAT_EQ(s.store().GetFloat("plank_key_z"), secondDrop.z);
}

// Goes through the whole catalogue in one session. Each pass ends with a drop, so the next pick
// starts with empty hands and cannot drop anything itself.
TEST_F(InventoryTest, EachKindPicksAndDropsWithItsOwnObjectsKeysAndSound) {
  for (const game::ItemInfo& info : game::kItems) {
    SCOPED_TRACE(info.object);
    // Read afresh in each pass, so the check holds even if an earlier kind has played the same
    // sound.
    const int played = s.runner.audio().PlayCount(info.pickSound);
    ASSERT_TRUE(s.Take(info.object, info.pickPrompt));
    EXPECT_TRUE(InventoryManager::Carried(info.kind));
    EXPECT_EQ(CarriedCount(), 1);
    EXPECT_TRUE(s.Active(info.icon));
    EXPECT_TRUE(s.Active(info.hand));
    EXPECT_EQ(s.runner.audio().PlayCount(info.pickSound), played + 1);

    const Vec3 feet = s.Feet();
    ASSERT_TRUE(s.runner.Tap(info.dropPrompt));
    EXPECT_FALSE(InventoryManager::Carried(info.kind));
    EXPECT_FALSE(s.Active(info.hand));
    EXPECT_FLOAT_EQ(s.store().GetFloat(info.keyX), feet.x);
    EXPECT_FLOAT_EQ(s.store().GetFloat(info.keyY), feet.y);
    EXPECT_FLOAT_EQ(s.store().GetFloat(info.keyZ), feet.z);
    auto copies = ActiveCopies(s, info.tag);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform()->position(), feet);
  }
}

TEST_F(InventoryTest, RemovalAloneWritesNothingAndLeavesNoCopy) {
  ASSERT_TRUE(s.Take("WaterGun", "WaterGunPickHand"));
  const size_t keys = s.store().size();
  const int saves = s.store().saves;
  // Called directly, without the drop prompt, to separate losing an item from dropping it: the
  // flag and the display clear, but no position is saved and no copy appears.
  s.inventory().RemoveWaterGun();
  s.runner.Frames(1);
  EXPECT_FALSE(InventoryManager::has_watergun);
  EXPECT_FALSE(s.Active("WaterGun_InventoryIcon"));
  EXPECT_FALSE(s.Active("WaterGun_DropHand"));
  EXPECT_FALSE(s.Active("WaterGun_Hand"));
  EXPECT_EQ(s.store().size(), keys);
  EXPECT_EQ(s.store().saves, saves);
  EXPECT_TRUE(ActiveCopies(s, "WaterGun").empty());
}

TEST_F(InventoryTest, APickWithNoItemLeftInTheSceneChangesNothing) {
  ASSERT_TRUE(s.Take("Hammer", "HammerPickHand"));
  // The prompt's target is gone (already taken): the green key's pick must not drop the hammer.
  s.Get("GreenKey").SetActive(false);
  const int saves = s.store().saves;
  // The search for the item has to come before the drop of the held one. In the opposite order the
  // hammer would be lost and the save count would rise.
  s.inventory().Greenkey_Pick();
  EXPECT_TRUE(InventoryManager::has_hammer);
  EXPECT_FALSE(InventoryManager::has_green_key);
  EXPECT_FALSE(s.Active("GreenKey_InventoryIcon"));
  EXPECT_EQ(s.store().saves, saves);
}

// Uses no fixture, because InventoryTest would boot the level before the flags could be set.
TEST(InventoryLevelStart, EnteringTheLevelClearsEveryCarriedDoorAndGameOverFlag) {
  // Carried returns a reference to the kind's flag, so it can be assigned to as well as read.
  for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = true;
  InventoryManager::green_door_opened = InventoryManager::red_door_opened = true;
  InventoryManager::blue_door_opened = InventoryManager::orange_door_opened = true;
  InventoryManager::yellow_door_opened = true;
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = true;

  LevelSession s;
  s.Boot(scenes::level::kThirdPersonIndex);

  EXPECT_EQ(CarriedCount(), 0);
  EXPECT_FALSE(InventoryManager::green_door_opened);
  EXPECT_FALSE(InventoryManager::red_door_opened);
  EXPECT_FALSE(InventoryManager::blue_door_opened);
  EXPECT_FALSE(InventoryManager::orange_door_opened);
  EXPECT_FALSE(InventoryManager::yellow_door_opened);
  EXPECT_FALSE(InventoryManager::gameover_dozara);
  EXPECT_FALSE(InventoryManager::gameover_vudi);
}

}  // namespace
