// Restoring a stored game into a fresh level: each case writes a store, loads the real level
// and checks what the restore made of it.
#include "game/level/loader_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/interaction/inventory_manager.h"
#include "game/state/save_keys.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/level/level_builder.h"
#include "tests/game/fixture_scene.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using platform::GameObject;
using platform::Vec3;
namespace keys = game::keys;

// Questions about the restored level, asked by tag or by name, for the cases below. It only refers
// to the session, which must outlive it.
struct Level {
  level_test::LevelSession& s;
  // Collects by tag and counts an object only if its parents are active too, so an item under a
  // hidden parent is left out. Comparing the size with one catches both a lost item and a
  // duplicate.
  std::vector<GameObject*> Active(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : s.runner.scene().objects())
      if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
  }
  bool On(const std::string& name) { return s.Active(name); }
  // Fallen means a body that is neither kinematic nor without gravity. Several objects may share
  // the name and each must pass; if none has it, the loop finds nothing to refuse and the answer
  // is true.
  bool Fallen(const std::string& name) {
    for (auto& o : s.runner.scene().objects())
      if (o->name == name) {
        auto* body = o->GetComponent<platform::Rigidbody>();
        if (!body || body->isKinematic() || !body->useGravity()) return false;
      }
    return true;
  }
  // Each object with the name must have a Rigidbody, since it is read without a check; Fallen
  // instead counts a missing one as not fallen.
  bool Hanging(const std::string& name) {
    for (auto& o : s.runner.scene().objects())
      if (o->name == name && !o->GetComponent<platform::Rigidbody>()->isKinematic()) return false;
    return true;
  }
  game::LoaderManager& loader() { return s.One<game::LoaderManager>(); }
  // The one active item of a kind: where it lies and how it is turned.
  void ExpectOneAt(const std::string& tag, Vec3 at) {
    auto found = Active(tag);
    // A wrong count returns from this helper before the first element is read. The calling case
    // carries on.
    ASSERT_EQ(found.size(), 1u) << tag;
    EXPECT_EQ(found[0]->transform()->position(), at) << tag;
    // A stored drop holds three coordinates and no rotation, so the restored item is expected
    // unturned.
    EXPECT_EQ(found[0]->transform()->rotation(), platform::Quat::Identity()) << tag;
  }
};

// Stores an item as dropped at a point, under the three keys the game's own item table gives for
// its kind.
void Drop(platform::PrefStore& store, game::ItemKind kind, Vec3 at) {
  const auto& item = game::Info(kind);
  store.SetFloat(item.keyX, at.x);
  store.SetFloat(item.keyY, at.y);
  store.SetFloat(item.keyZ, at.z);
}

// One stored game: store writes the preferences before the level loads, and expect inspects the
// level afterwards. The label becomes part of the test's name.
struct Case {
  const char* label;
  std::function<void(platform::PrefStore&)> store;
  std::function<void(Level&)> expect;
};

const Case kStoredGames[] = {
    {"EmptyStoreLeavesTheLevelAsBuilt", [](platform::PrefStore&) {},
     [](Level& l) {
       // Ten tags, each with exactly one active item: nothing stored means nothing is removed,
       // moved or doubled.
       for (const char* tag : {"greenkey", "redkey", "bluekey", "orangekey", "whitekey",
                               "yellowkey", "Plank", "Wrench", "WaterGun", "mallet"})
         EXPECT_EQ(l.Active(tag).size(), 1u) << tag;
       // The rewards wait for their fixtures.
       EXPECT_TRUE(l.Active("DoorCode").empty());
       EXPECT_TRUE(l.Active("Hammer").empty());
       for (const char* lock : {"Green_Lock", "Red_Lock", "Blue_Lock", "Orange_Lock", "White_Lock"})
         EXPECT_TRUE(l.Hanging(lock)) << lock;
       for (const char* door :
            {"GREEN_DOOR", "RED_DOOR", "BLUE_DOOR", "ORANGE_DOOR", "YELLOW_DOOR", "Circus_Board",
             "Escape_Board", "Plank_transparent", "WaterGun_Stand_Detector", "FakeHammer",
             "Hammer_Plank_Up", "Hammer_Plank_Down", "Door_Code_ShowOff"})
         EXPECT_TRUE(l.On(door)) << door;
       // The placed versions are the counterparts of items still lying about, so they must be
       // hidden while those show.
       for (const char* hidden : {"Plank_Placed", "Placed_WaterGun", "Placed_Mallet"})
         EXPECT_FALSE(l.On(hidden)) << hidden;
       // The cars' animator runs until the circus board is repaired; the wrench case below expects
       // it stopped.
       EXPECT_TRUE(l.loader().CircusCars->GetComponent<platform::Animator>()->enabled());
       EXPECT_FALSE(InventoryManager::green_door_opened);
       EXPECT_FALSE(InventoryManager::yellow_door_opened);
     }},
    {"MalletUsedAndHammerNeverDroppedShowsTheRewardHammer",
     [](platform::PrefStore& p) { p.SetInt(keys::Placed_Mallet, 1); },
     [](Level& l) {
       game::LoaderManager& lm = l.loader();
       EXPECT_FALSE(l.On("Mallet"));
       EXPECT_FALSE(l.On("Mallet_Bubble"));
       EXPECT_FALSE(l.On("FakeHammer"));
       EXPECT_TRUE(l.On("Placed_Mallet"));
       EXPECT_FALSE(lm.Mallet_Hitpart_Blue->GetComponent<platform::Animator>()->enabled());
       // With the animator off nothing moves the hit part any more, so the restore has to put it
       // at its final height itself.
       EXPECT_EQ(lm.Mallet_Hitpart_Blue->transform()->localPosition(), (Vec3{0, 2.12f, 0}));
       EXPECT_FALSE(lm.Mallet_Lights->GetComponent<platform::Animator>()->enabled());
       EXPECT_EQ(lm.Mallet_Light1->material, lm.RedLight);
       EXPECT_EQ(lm.Mallet_Light2->material, lm.RedLight);
       EXPECT_FALSE(lm.Mallet_Receiver->GetComponent<platform::Collider>()->enabled());
       ASSERT_EQ(l.Active("Hammer").size(), 1u);
       // No hammer position is stored, so the one active hammer must be the loader's own object
       // and not a second one made for a drop.
       EXPECT_EQ(l.Active("Hammer")[0], lm.Hammer);
       EXPECT_TRUE(l.Active("mallet").empty());
     }},
    {"MalletUsedAndHammerDroppedElsewhereLeavesOneHammerThere",
     [](platform::PrefStore& p) {
       p.SetInt(keys::Placed_Mallet, 1);
       Drop(p, game::ItemKind::Hammer, {-4.5f, 0, -9.25f});
     },
     [](Level& l) {
       // The loader's own hammer is off, so the single hammer found at the stored point is a
       // different object. Were both active, the count in ExpectOneAt would be two.
       EXPECT_FALSE(l.loader().Hammer->activeSelf());
       l.ExpectOneAt("Hammer", {-4.5f, 0, -9.25f});
     }},
    {"GreenKeyDroppedPickedAgainAndUsedIsGoneWithBothPadlocksDown",
     [](platform::PrefStore& p) {
       // The store holds both a drop position and the opened lock. The lock must win, or a spent
       // key would lie in the level again.
       Drop(p, game::ItemKind::GreenKey, {2, 0, -10});
       p.SetInt(keys::Opened_Green_Lock, 1);
     },
     [](Level& l) {
       EXPECT_TRUE(l.Fallen("Green_Lock"));
       // The second padlock's name is taken from the loader's reference, so the check follows that
       // object whatever it is called.
       EXPECT_TRUE(l.Fallen(l.loader().GreenLock2->name));
       EXPECT_TRUE(l.Active("greenkey").empty());
       // Fallen, but the door itself waits for its tap.
       EXPECT_TRUE(l.On("GREEN_DOOR"));
       // Another colour's lock still hangs, which shows that the flag works on its own door only.
       EXPECT_TRUE(l.Hanging("Red_Lock"));
     }},
    {"YellowDoorOpenedAfterItsKeyWasDroppedLeavesNoYellowKey",
     [](platform::PrefStore& p) {
       // The position is left from before the key was used; the opened door overrides it, so no
       // yellow key may remain.
       Drop(p, game::ItemKind::YellowKey, {1, 0, 12});
       p.SetInt(keys::Opened_Yellow_Door, 1);
     },
     [](Level& l) {
       EXPECT_FALSE(l.On("YELLOW_DOOR"));
       EXPECT_FALSE(l.On("YellowLock"));
       EXPECT_TRUE(l.Active("yellowkey").empty());
       EXPECT_TRUE(InventoryManager::yellow_door_opened);
     }},
    {"WrenchDroppedAfterBothBoardsLiesThereWithBothScreensGreen",
     [](platform::PrefStore& p) {
       p.SetInt(keys::CircusScreenBoardRepaired, 1);
       p.SetInt(keys::EscapeScreenBoardRepaired, 1);
       // Unlike a key, the wrench is not used up by its work: with both boards repaired it still
       // lies where it was dropped.
       Drop(p, game::ItemKind::Wrench, {5, 0.25f, 15});
     },
     [](Level& l) {
       game::LoaderManager& lm = l.loader();
       l.ExpectOneAt("Wrench", {5, 0.25f, 15});
       EXPECT_FALSE(lm.Wrench->activeSelf());
       EXPECT_EQ(lm.CircusBoardScreen->GetComponent<platform::MeshRenderer>()->material,
                 lm.BoardGreenMat);
       EXPECT_EQ(lm.EscapeBoardScreen->GetComponent<platform::MeshRenderer>()->material,
                 lm.BoardGreenMat);
       EXPECT_FALSE(l.On("Circus_Board"));
       EXPECT_FALSE(l.On("Escape_Board"));
       EXPECT_FALSE(l.On("Circus_Board_Bubble"));
       EXPECT_FALSE(lm.CircusCars->GetComponent<platform::Animator>()->enabled());
       // The cars are expected at one fixed place, with their animator stopped so that it cannot
       // move them off it.
       EXPECT_EQ(lm.CircusCars->transform()->localPosition(), (Vec3{-26.82f, 9.33f, 32.24f}));
     }},
    {"AFlagStoredAsTwoCountsAsNotDone",
     [](platform::PrefStore& p) {
       // Only a one means done. A check for any nonzero value would pass the other cases and fail
       // here.
       p.SetInt(keys::Placed_Plank, 2);
       p.SetInt(keys::Opened_Red_Lock, 2);
       p.SetInt(keys::Opened_Red_Door, 2);
       // The plank's flag does not count as set, so its drop position is still honoured and the
       // see-through plank remains.
       Drop(p, game::ItemKind::Plank, {-10, 0, 1});
     },
     [](Level& l) {
       EXPECT_TRUE(l.On("Plank_transparent"));
       EXPECT_FALSE(l.On("Plank_Placed"));
       l.ExpectOneAt("Plank", {-10, 0, 1});
       EXPECT_TRUE(l.Hanging("Red_Lock"));
       EXPECT_TRUE(l.On("RED_DOOR"));
       EXPECT_FALSE(InventoryManager::red_door_opened);
     }},
    {"APositionWithoutItsYKeyRestoresAtZeroHeight",
     [](platform::PrefStore& p) {
       // The keys are written by hand because Drop would store all three coordinates.
       p.SetFloat("watergun_x", 3.5f);
       p.SetFloat("watergun_z", -8);
     },
     [](Level& l) {
       // The missing height reads as zero, and the other two coordinates are enough for the item
       // to be restored.
       l.ExpectOneAt("WaterGun", {3.5f, 0, -8});
     }},
    {"UsedItemsStayUsedWhereverTheyWereDropped",
     [](platform::PrefStore& p) {
       // Both items have a used flag and a position; as with the keys, the flag decides and
       // neither may lie in the level.
       p.SetInt(keys::WaterGunPlaced, 1);
       p.SetInt(keys::CodePlaced, 1);
       Drop(p, game::ItemKind::WaterGun, {1, 0, 1});
       Drop(p, game::ItemKind::Code, {2, 0, 2});
     },
     [](Level& l) {
       EXPECT_TRUE(l.Active("WaterGun").empty());
       EXPECT_TRUE(l.Active("DoorCode").empty());
       EXPECT_TRUE(l.On("Placed_WaterGun"));
       EXPECT_FALSE(l.On("Door_Code_ShowOff"));
       game::LoaderManager& lm = l.loader();
       EXPECT_EQ(lm.Code_Txt->GetComponent<platform::TextMesh>()->text, "OPEN");
       EXPECT_FALSE(lm.Code_Txt->GetComponent<platform::Animator>()->enabled());
       // With the code already placed, its detector's collider is off, so it can no longer be
       // touched.
       EXPECT_FALSE(lm.Code_Detector->GetComponent<platform::Collider>()->enabled());
     }},
};

// Runs each stored game against a freshly loaded level.
class RestoreTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The door flags are static and outlive a level, so process state is reset before anything
    // loads; otherwise one case could colour the next.
    testing_support::ResetProcessFlags();
    // The store must be filled before the boot, because the restore reads it while the level
    // loads.
    GetParam().store(s.runner.prefs());
    s.runner.prefs().Save();
    s.Boot(scenes::level::kThirdPersonIndex);
  }
  level_test::LevelSession s;
};

TEST_P(RestoreTest, RebuildsTheStoredGame) {
  Level l{s};
  GetParam().expect(l);
}

// The label serves as the test name, so it must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(StoredGames, RestoreTest, ::testing::ValuesIn(kStoredGames),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(RestoreDoorsTest, ALevelAfterAWipeDoesNotInheritTheLastLevelsOpenDoors) {
  testing_support::ResetProcessFlags();
  // Set after the reset and before the boot. This test stores no opened door, so loading has to
  // write false and not merely leave the flag alone.
  InventoryManager::red_door_opened = true;  // left over from an earlier level of this run
  level_test::LevelSession s;
  s.Boot(scenes::level::kFirstPersonIndex);
  EXPECT_FALSE(InventoryManager::red_door_opened);
  EXPECT_TRUE(s.Active("RED_DOOR"));
}

}  // namespace
