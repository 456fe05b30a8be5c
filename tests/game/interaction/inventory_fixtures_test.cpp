/*
 * Runs the inventory's Place methods, with and without the item they need, in a hand-built scene
 * holding the objects an InventoryManager is wired to. Two tables drive most of the tests: kUses
 * lists what a use requires, saves, plays, hides and shows, and kLastSteps lists the exit steps
 * that can end the level. A test picks an item through the manager, calls the use directly and
 * reads the result from objects looked up by name, the preference store, audio counts and static
 * flags. Those flags outlive a scene, so SetUp resets them before booting.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/interaction/inventory_manager.h"
#include "game/level/gmanager.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "tests/game/fixture_scene.h"

namespace {

using game::InventoryManager;
using game::ItemKind;
using testing_support::Make;
namespace keys = game::keys;

// Silent audio whose name is what the tests later pass to PlayCount.
std::shared_ptr<const platform::AudioClip> Clip(const std::string& name) {
  auto c = std::make_shared<platform::AudioClip>();
  c->name = name;
  c->samples.assign(2205, 0);
  return c;
}

struct FixtureScene {
  InventoryManager* im = nullptr;
  platform::GameObject* pausePanel = nullptr;
  platform::GameObject* avatar = nullptr;
  // Holds what Build makes through its object helper. Lying items, the template, the avatar and
  // the pause panel are not in here.
  std::map<std::string, platform::GameObject*> objects;
  // Kept so a test can check that a repaired screen received this very material.
  std::shared_ptr<const platform::Material> green;
  // Uses at(), so a misspelt name throws instead of quietly adding a null entry as the map's own
  // operator would.
  platform::GameObject* operator[](const std::string& name) { return objects.at(name); }
};

// Wires the manager by hand. Whatever a use should reveal starts inactive and whatever it should
// hide starts active; otherwise the checks before and after a use could not tell a change from the
// starting state.
void Build(platform::Scene& s, FixtureScene& out) {
  platform::GameObject* gm = Make(s, "Gmanager");
  out.pausePanel = Make(s, "PausePanel", false);
  gm->AddComponent<game::Gmanager>()->PausePanel = out.pausePanel;

  InventoryManager* im = Make(s, "InventoryManager")->AddComponent<InventoryManager>();
  out.im = im;
  out.avatar = Make(s, "Tumbo");
  // Three different coordinates, so a drop that mixed up the axes would show when the saved
  // position is compared.
  out.avatar->transform()->SetPosition({2, 0, 3});
  im->Tumbo = out.avatar->transform();
  for (const auto& item : game::kItems) {
    // Gives each kind an active object with its tag to be picked. A pick that finds no item in the
    // scene changes nothing, so without these the uses would have nothing to work with.
    Make(s, std::string("Lying_") + item.tag)->tag = item.tag;
  }
  // Shares its tag with the lying water gun but is inactive, which keeps it out of the tag
  // searches made by the catch tests below.
  platform::GameObject* templ = Make(s, "WaterGun_Template", false);
  templ->tag = "WaterGun";
  im->WaterGun_Template = templ;

  // Creates an object and files it under its name, which is the name the tables and Active use.
  // Reusing a name would replace the earlier entry.
  auto object = [&](const std::string& name, bool active = true) {
    platform::GameObject* g = Make(s, name, active);
    out.objects[name] = g;
    return g;
  };
  // Object and clip get the same name, so a row's sound can be written as the name of the object
  // that plays it.
  auto sound = [&](const std::string& name) {
    auto* a = object(name)->AddComponent<platform::AudioSource>();
    a->clip = Clip(name);
    return a;
  };
  // Returns the object, not its Animator, so a field that wants the component has to fetch it, as
  // CircusCars does.
  auto animated = [&](const std::string& name) {
    object(name)->AddComponent<platform::Animator>();
    return out.objects[name];
  };
  auto solid = [&](const std::string& name) {
    object(name)->AddComponent<platform::BoxCollider>();
    return out.objects[name];
  };
  // Named through a non-const pointer first, because the scene struct holds the material as const.
  auto green = std::make_shared<platform::Material>();
  green->name = "GreenScreen";
  out.green = green;

  im->PlacePlank = sound("PlacePlank");
  im->Plank_Placed = object("Plank_Placed", false);
  im->Plank_transparent = object("Plank_transparent");
  im->RepairBoard = sound("RepairBoard");
  im->GreenScreenMat = green;
  im->CircusCars = animated("CircusCars")->GetComponent<platform::Animator>();
  im->Circus_Board_Screen = object("Circus_Board_Screen");
  im->Circus_Board_Screen->AddComponent<platform::MeshRenderer>();
  im->Circus_Board_Bubble = object("Circus_Board_Bubble");
  im->Circus_Board = object("Circus_Board");
  im->Escape_Board_Screen = object("Escape_Board_Screen");
  im->Escape_Board_Screen->AddComponent<platform::MeshRenderer>();
  im->Escape_Board_Bubble = object("Escape_Board_Bubble");
  im->Escape_Board = object("Escape_Board");
  im->WaterGun_Win = sound("WaterGun_Win");
  im->Placed_WaterGun = object("Placed_WaterGun", false);
  im->WaterSplach = object("WaterSplach", false);
  im->Door_Code_ShowOff = object("Door_Code_ShowOff");
  im->Door_Code = object("Door_Code", false);
  im->WaterGun_Bubble = object("WaterGun_Bubble");
  // The object's name differs from the field's here, and again for ExitDoor. Tables and lookups
  // must use the object's name.
  im->WaterGun_Detector = object("WaterGun_Stand_Detector");
  im->DoorCodeOpen = sound("DoorCodeOpen");
  im->DoorCode_Text = animated("DoorCode_Text");
  // A placeholder that differs from the accepted text, so the change to OPEN can be seen.
  im->DoorCode_Text->AddComponent<platform::TextMesh>()->text = "????";
  im->CodeBoard = solid("Code_Board");
  im->Mallet_Win = sound("Mallet_Win");
  im->Mallet_Bubble = object("Mallet_Bubble");
  im->Mallet_Hitpart_Blue = animated("Mallet_Hitpart_Blue");
  im->Mallet_Light = animated("Mallet_Light");
  im->Placed_Mallet = object("Placed_Mallet", false);
  im->FakeHammer = object("FakeHammer");
  im->_Hammer = object("_Hammer", false);
  im->Mallet_Receiver = solid("Mallet_Receiver");
  im->HammerSound = sound("HammerSound");
  im->Hammer_Plank_Up = object("Hammer_Plank_Up");
  im->Hammer_Plank_Down = object("Hammer_Plank_Down");
  // This field takes the object, not the Gmanager component on it.
  im->_Gmanager = gm;
  im->ExitDoor = object("Exitdoor1");
  im->_Canvas = object("Canvas");
  im->WinCanvas = object("WinCanvas", false);
  im->WinCamera = object("WinCamera", false);
  im->_Dozara = object("Dozara");
  im->_Vudi = object("Vudi");
  im->WinMusic = sound("WinMusic");
  // Wired to no field of the manager; it is there so the escape test can check that it stays
  // active.
  object("Player");
}

class FixturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to precede the boot, or a test could start with items still carried from the one before.
    testing_support::ResetProcessFlags();
    testing_support::BootFixture(runner, [this](platform::Scene& s) { Build(s, scene); });
  }
  // Reads the object's own switch and ignores parents, which is enough because Build creates these
  // objects without a parent.
  bool Active(const std::string& name) { return scene[name]->activeSelf(); }
  app::Runner runner{app::Runner::FixtureOptions()};
  FixtureScene scene;
};

// What each use needs, writes and leaves behind.
struct Use {
  const char* label;
  ItemKind item;
  void (*use)(InventoryManager&);
  const char* key;
  const char* sound;
  // Whether the item is still carried after a use: true for the wrench and the hammer, which serve
  // two places apiece, and false for the others.
  bool kept;
  bool pauses;
  // Names must belong to objects that Build leaves active, since the test without the item expects
  // to find them so.
  std::vector<const char*> hidden;  // what the use hides (its focus target among them)
  // The reverse of hidden: these must start inactive.
  std::vector<const char*> shown;
};

// Rows sharing an item still differ in their key, and the two wrench rows also in pausing: the
// circus board pauses, the escape board does not. The code row has empty lists because its effects
// are a text, a trigger and a collider, checked in a test of their own.
const Use kUses[] = {
    {"plank",
     ItemKind::Plank,
     [](InventoryManager& im) { im.Place_Plank(); },
     keys::Placed_Plank,
     "PlacePlank",
     false,
     true,
     {"Plank_transparent"},
     {"Plank_Placed"}},
    {"circus_board",
     ItemKind::Wrench,
     [](InventoryManager& im) { im.Place_Wrench_Circus(); },
     keys::CircusScreenBoardRepaired,
     "RepairBoard",
     true,
     true,
     {"Circus_Board_Bubble", "Circus_Board"},
     {}},
    {"escape_board",
     ItemKind::Wrench,
     [](InventoryManager& im) { im.Place_Wrench_Escape(); },
     keys::EscapeScreenBoardRepaired,
     "RepairBoard",
     true,
     false,
     {"Escape_Board_Bubble", "Escape_Board"},
     {}},
    {"water_gun",
     ItemKind::WaterGun,
     [](InventoryManager& im) { im.Place_WaterGun(); },
     keys::WaterGunPlaced,
     "WaterGun_Win",
     false,
     false,
     {"Door_Code_ShowOff", "WaterGun_Bubble", "WaterGun_Stand_Detector"},
     {"Placed_WaterGun", "WaterSplach", "Door_Code"}},
    {"code",
     ItemKind::Code,
     [](InventoryManager& im) { im.Place_Code(); },
     keys::CodePlaced,
     "DoorCodeOpen",
     false,
     false,
     {},
     {}},
    {"mallet",
     ItemKind::Mallet,
     [](InventoryManager& im) { im.Place_Mallet(); },
     keys::Placed_Mallet,
     "Mallet_Win",
     false,
     true,
     {"Mallet_Bubble", "FakeHammer"},
     {"_Hammer", "Placed_Mallet"}},
    {"hammer_up",
     ItemKind::Hammer,
     [](InventoryManager& im) { im.Place_Hammer_Up(); },
     keys::HammerPlank_up_Destroyed,
     "HammerSound",
     true,
     false,
     {"Hammer_Plank_Up"},
     {}},
    {"hammer_down",
     ItemKind::Hammer,
     [](InventoryManager& im) { im.Place_Hammer_Down(); },
     keys::HammerPlank_down_Destroyed,
     "HammerSound",
     true,
     false,
     {"Hammer_Plank_Down"},
     {}},
};

// Takes the scene and its setup from FixturesTest; the second base only adds GetParam.
class FixtureUseTest : public FixturesTest, public ::testing::WithParamInterface<Use> {};

TEST_P(FixtureUseTest, DoesNothingWithoutItsItem) {
  const Use& u = GetParam();
  // Carrying something, just not the right thing.
  const ItemKind other = u.item == ItemKind::GreenKey ? ItemKind::RedKey : ItemKind::GreenKey;
  // No present row needs a key, so this picks the green one each time. The red alternative keeps
  // the item wrong should a green key row be added.
  scene.im->Pick(other);
  u.use(*scene.im);
  EXPECT_FALSE(runner.prefs().HasKey(u.key));
  EXPECT_EQ(runner.audio().PlayCount(u.sound), 0);
  for (const char* name : u.hidden) EXPECT_TRUE(Active(name)) << name;
  for (const char* name : u.shown) EXPECT_FALSE(Active(name)) << name;
  // A refused use must not take away what the player holds.
  EXPECT_TRUE(InventoryManager::Carried(other));
  EXPECT_EQ(runner.adverts().interstitials, 0);
}

TEST_P(FixtureUseTest, RecordsItsStepAndChangesTheScene) {
  const Use& u = GetParam();
  scene.im->Pick(u.item);
  // The save counter belongs to the in-memory store, not to the interface prefs() returns. The
  // cast is unchecked, so the runner must have been built with that store.
  const int savesBefore = static_cast<engine::headless::MemoryPrefStore&>(runner.prefs()).saves;
  u.use(*scene.im);
  EXPECT_EQ(runner.prefs().GetInt(u.key), 1);
  // Asks for at least one more save without fixing how many a use makes.
  EXPECT_GT(static_cast<engine::headless::MemoryPrefStore&>(runner.prefs()).saves, savesBefore);
  EXPECT_EQ(runner.audio().PlayCount(u.sound), 1);
  for (const char* name : u.hidden) EXPECT_FALSE(Active(name)) << name;
  for (const char* name : u.shown) EXPECT_TRUE(Active(name)) << name;
  // After hammer_up the hammer is still carried; after plank the plank is gone.
  EXPECT_EQ(InventoryManager::Carried(u.item), u.kept);
  EXPECT_EQ(runner.adverts().interstitials, u.pauses ? 2 : 0);
  EXPECT_EQ(runner.engine().time().timeScale, u.pauses ? 0.0f : 1.0f);
  EXPECT_EQ(scene.pausePanel->activeSelf(), u.pauses);
  // One step alone never ends the level.
  EXPECT_FALSE(Active("WinCanvas"));
}

INSTANTIATE_TEST_SUITE_P(EveryFixture, FixtureUseTest, ::testing::ValuesIn(kUses),
                         [](const auto& p) { return std::string(p.param.label); });

// One pick is enough for both boards because the wrench survives its first use. The comparison is
// of pointers, so an equal-looking copy of the material would fail.
TEST_F(FixturesTest, RepairedBoardsShowTheGreenScreen) {
  scene.im->Wrench_Pick();
  scene.im->Place_Wrench_Circus();
  scene.im->Place_Wrench_Escape();
  EXPECT_EQ(scene["Circus_Board_Screen"]->GetComponent<platform::MeshRenderer>()->material,
            scene.green);
  EXPECT_EQ(scene["Escape_Board_Screen"]->GetComponent<platform::MeshRenderer>()->material,
            scene.green);
  EXPECT_EQ(scene["CircusCars"]->GetComponent<platform::Animator>()->TriggerCount("go"), 1);
  EXPECT_TRUE(InventoryManager::has_wrench);
}

TEST_F(FixturesTest, TheAcceptedCodeReadsOpenAndTheBoardGoesOutOfFocus) {
  scene.im->Code_Pick();
  scene.im->Place_Code();
  EXPECT_EQ(scene["DoorCode_Text"]->GetComponent<platform::TextMesh>()->text, "OPEN");
  EXPECT_EQ(scene["DoorCode_Text"]->GetComponent<platform::Animator>()->TriggerCount("go"), 1);
  // The board itself stays active; switching off its collider is what takes it out of focus.
  EXPECT_FALSE(scene["Code_Board"]->GetComponent<platform::Collider>()->enabled());
}

// Covers the effects the mallet's row in kUses cannot express: two animator triggers and a
// receiver that is no longer solid. The hammer's appearance is checked through that row.
TEST_F(FixturesTest, TheMalletPlaysTheStrikerAndHandsOutTheHammer) {
  scene.im->Mallet_Pick();
  scene.im->Place_Mallet();
  EXPECT_EQ(scene["Mallet_Hitpart_Blue"]->GetComponent<platform::Animator>()->TriggerCount("go"),
            1);
  EXPECT_EQ(scene["Mallet_Light"]->GetComponent<platform::Animator>()->TriggerCount("go"), 1);
  EXPECT_FALSE(scene["Mallet_Receiver"]->GetComponent<platform::Collider>()->enabled());
}

// The exit steps run by the inventory; the white padlock's own check is the padlock's test.
struct LastStep {
  const char* label;
  ItemKind item;
  void (*use)(InventoryManager&);
  // The step that the use records by itself, which is why the tests leave it out when they fill in
  // the others.
  const char* key;
};

const LastStep kLastSteps[] = {
    {"hammer_up", ItemKind::Hammer, [](InventoryManager& im) { im.Place_Hammer_Up(); },
     keys::HammerPlank_up_Destroyed},
    {"hammer_down", ItemKind::Hammer, [](InventoryManager& im) { im.Place_Hammer_Down(); },
     keys::HammerPlank_down_Destroyed},
    {"code", ItemKind::Code, [](InventoryManager& im) { im.Place_Code(); }, keys::CodePlaced},
    {"escape_board", ItemKind::Wrench, [](InventoryManager& im) { im.Place_Wrench_Escape(); },
     keys::EscapeScreenBoardRepaired},
};

class LastStepTest : public FixturesTest, public ::testing::WithParamInterface<LastStep> {};

// Stores the other exit steps first and then performs the last one for real, so the use has to
// notice by itself that the set is complete.
TEST_P(LastStepTest, EndsTheLevelWhenTheOtherFourAreDone) {
  const LastStep& last = GetParam();
  for (const char* key : keys::kExitSteps)
    if (std::string(key) != last.key) runner.prefs().SetInt(key, 1);
  // Unrelated to the exit steps. With it in the store, the final size of 0 shows that everything
  // was wiped, not just the step keys.
  runner.prefs().SetInt("Lifes", 3);
  scene.im->Pick(last.item);
  last.use(*scene.im);
  EXPECT_FALSE(Active("Exitdoor1"));
  EXPECT_FALSE(Active("Canvas"));
  EXPECT_TRUE(Active("WinCanvas"));
  EXPECT_TRUE(Active("WinCamera"));
  EXPECT_FALSE(Active("Dozara"));
  EXPECT_FALSE(Active("Vudi"));
  // The inventory's escape leaves the player standing.
  EXPECT_TRUE(Active("Player"));
  EXPECT_TRUE(InventoryManager::gameover_dozara);
  EXPECT_TRUE(InventoryManager::gameover_vudi);
  EXPECT_EQ(runner.audio().PlayCount("WinMusic"), 1);
  EXPECT_EQ(static_cast<engine::headless::MemoryPrefStore&>(runner.prefs()).size(), 0u);
}

TEST_P(LastStepTest, WaitsWhileAnotherStepIsMissing) {
  const LastStep& last = GetParam();
  // Picks a step other than the row's own. For the present rows that is the white lock; the
  // alternative would serve a row for the white lock itself.
  const char* missing =
      std::string(last.key) == keys::Opened_White_Lock ? keys::CodePlaced : keys::Opened_White_Lock;
  for (const char* key : keys::kExitSteps)
    if (std::string(key) != last.key && std::string(key) != missing) runner.prefs().SetInt(key, 1);
  scene.im->Pick(last.item);
  last.use(*scene.im);
  EXPECT_TRUE(Active("Exitdoor1"));
  EXPECT_FALSE(Active("WinCanvas"));
  EXPECT_FALSE(InventoryManager::gameover_dozara);
  // The step is still saved although the level goes on, so it counts when the missing one is done
  // later.
  EXPECT_EQ(runner.prefs().GetInt(last.key), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryExitStep, LastStepTest, ::testing::ValuesIn(kLastSteps),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(FixturesTest, ACatchLeavesTheCarriedWaterGunAtTheAvatarsFeet) {
  scene.im->WaterGun_Pick();
  scene.im->DropEverything();
  EXPECT_FALSE(InventoryManager::has_watergun);
  EXPECT_FLOAT_EQ(runner.prefs().GetFloat("watergun_x"), 2.0f);
  EXPECT_FLOAT_EQ(runner.prefs().GetFloat("watergun_y"), 0.0f);
  EXPECT_FLOAT_EQ(runner.prefs().GetFloat("watergun_z"), 3.0f);
  // The picked original is hidden and the template is inactive, so what the search finds is the
  // dropped copy.
  platform::GameObject* copy = runner.scene().FindWithTag("WaterGun");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->position(), (platform::Vec3{2, 0, 3}));
}

TEST_F(FixturesTest, ACatchWithEmptyHandsWritesNothing) {
  scene.im->DropEverything();
  for (const auto& item : game::kItems) {
    EXPECT_FALSE(runner.prefs().HasKey(item.keyX)) << item.keyX;
    EXPECT_FALSE(runner.prefs().HasKey(item.keyZ)) << item.keyZ;
  }
  // The one match is the lying water gun that was never picked; an unwanted drop would make it
  // two.
  EXPECT_EQ(runner.scene().FindGameObjectsWithTag("WaterGun").size(), 1u);
}

}  // namespace
