/*
 * Boots a level and checks the scene as built, before any play: objects looked up by name exist,
 * carry the components they need, start shown or hidden as they should, and are the ones the
 * managers point at. Each test gets its own freshly booted session from the fixture and runs once
 * per scene index given at the bottom. The item checks loop over the game's item catalogue, so a
 * new catalogue entry is checked here without a change to the tests.
 */
#include "scenes/level/level_builder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
using platform::GameObject;

// Each of these must be active at the start and have a collider; the padlocks are listed here as
// well as in kLocks, so they get both checks.
const char* const kTargets[] = {"GREEN_DOOR",        "Green_Lock",        "RED_DOOR",
                                "Red_Lock",          "BLUE_DOOR",         "Blue_Lock",
                                "ORANGE_DOOR",       "Orange_Lock",       "YELLOW_DOOR",
                                "PURPLE_DOOR",       "White_Lock",        "Hammer_Plank_Up",
                                "Hammer_Plank_Down", "Code_Board",        "Escape_Board",
                                "Circus_Board",      "Plank_transparent", "WaterGun_Stand_Detector",
                                "Mallet_Receiver",   "Exitdoor1"};
const char* const kLocks[] = {"Green_Lock", "Red_Lock", "Blue_Lock", "Orange_Lock", "White_Lock"};

class LevelBuild : public ::testing::TestWithParam<int> {
 protected:
  LevelSession s;
  // GoogleTest builds a new fixture for each test and parameter, so whatever one test changes in
  // its level cannot reach another.
  void SetUp() override { s.Boot(GetParam()); }
};

// Which prompt the focus ray shows for which target, the carnival's approach test walks up to
// each and sees; here, every prompt of the level (a button named ...Hand) starts hidden and a
// press runs exactly one operation (bound twice, one press would act twice).
TEST_P(LevelBuild, EveryPromptStartsHiddenAndIsBoundToOneOperation) {
  // Counted so that the loop cannot pass by matching nothing: with N catalogue items at least 2N +
  // 1 prompts must turn up.
  int prompts = 0;
  for (const auto& o : s.runner.scene().objects()) {
    const std::string& name = o->name;
    auto* b = o->GetComponent<platform::Button>();
    // The length test has to come before the compare: for a shorter name size() - 4 would wrap
    // round and compare would throw. For "GreenDoorHand", 13 characters, the compare starts at 9
    // and sees "Hand".
    if (!b || name.size() < 4 || name.compare(name.size() - 4, 4, "Hand") != 0) continue;
    ++prompts;
    EXPECT_FALSE(o->activeInHierarchy()) << name << " shows before anything is in focus";
    EXPECT_EQ(b->onClick.size(), 1u) << name;
  }
  // Beyond the items' take and drop prompts, those that use items and open padlocks and doors.
  EXPECT_GT(prompts, 2 * int(std::size(game::kItems)));
  // The scan above goes by name ending; this goes by the names in the catalogue.
  for (const game::ItemInfo& item : game::kItems) {
    EXPECT_FALSE(s.Active(item.pickPrompt)) << item.pickPrompt;
    EXPECT_FALSE(s.Active(item.dropPrompt)) << item.dropPrompt;
  }
}

TEST_P(LevelBuild, HoldsEveryKindsItemTemplateIconDropPromptAndHandWired) {
  InventoryManager& inv = s.inventory();
  EXPECT_EQ(inv.gameObject()->name, "InventoryManager");
  EXPECT_NE(inv.Tumbo, nullptr);
  EXPECT_NE(inv.PickKeys, nullptr);
  EXPECT_NE(inv.PickPlank, nullptr);
  EXPECT_NE(inv.PickWrench, nullptr);
  for (const game::ItemInfo& k : game::kItems) {
    SCOPED_TRACE(k.object);
    auto o = inv.ObjectsOf(k.kind);
    GameObject& item = s.Get(k.object);
    EXPECT_EQ(item.tag, k.tag);
    // The code note and the hammer are rewards: they come out with the water gun and the mallet.
    const bool reward = k.kind == game::ItemKind::Code || k.kind == game::ItemKind::Hammer;
    EXPECT_EQ(item.activeInHierarchy(), !reward);
    EXPECT_NE(item.GetComponent<platform::Collider>(), nullptr);

    // A failed ASSERT leaves the whole test, not just this round of the loop, so the kinds after
    // it go unchecked; it is needed because the next lines dereference the pointer.
    ASSERT_NE(o.templ, nullptr);
    EXPECT_EQ(o.templ->name, k.templ);
    EXPECT_EQ(o.templ->tag, k.tag);
    EXPECT_FALSE(o.templ->activeSelf());
    EXPECT_NE(o.templ->GetComponent<platform::Collider>(), nullptr);

    ASSERT_NE(o.icon, nullptr);
    EXPECT_EQ(o.icon->name, k.icon);
    ASSERT_NE(o.dropHand, nullptr);
    EXPECT_EQ(o.dropHand->name, k.dropPrompt);
    EXPECT_EQ(LevelSession::Part<platform::Button>(*o.dropHand).onClick.size(), 1u);
    ASSERT_NE(o.hand, nullptr);
    EXPECT_EQ(o.hand->name, k.hand);
    EXPECT_TRUE(o.hand->transform()->IsChildOf(inv.Tumbo));
    EXPECT_NE(o.pickSound, nullptr);
    // The object's own switch is tested, since activeInHierarchy would also be false under a
    // hidden parent and so hide a wrong setting.
    for (GameObject* g : {o.icon, o.dropHand, o.hand}) EXPECT_FALSE(g->activeSelf()) << g->name;
  }
}

TEST_P(LevelBuild, HoldsTheNamedTargetsAndHangingLocks) {
  for (const char* name : kTargets) {
    GameObject& g = s.Get(name);
    EXPECT_TRUE(g.activeInHierarchy()) << name;
    EXPECT_NE(g.GetComponent<platform::Collider>(), nullptr) << name;
  }
  for (const char* name : kLocks) {
    auto* body = s.Get(name).GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr) << name;
    // Gravity and forces do not move a kinematic body, so the padlock stays hanging where it was
    // placed.
    EXPECT_TRUE(body->isKinematic()) << name;
  }
}

TEST_P(LevelBuild, HoldsTheManagerItsPanelsTextsAndChasers) {
  game::Gmanager& gm = s.gmanager();
  EXPECT_EQ(gm.gameObject()->name, "Gmanager");
  // Compared by address, so a reference to some other object fails even if it is not null.
  EXPECT_EQ(gm.PausePanel, &s.Get("PausePanel"));
  EXPECT_EQ(gm.TimeGameOverPanel, &s.Get("TimeGameOverPanel"));
  EXPECT_EQ(gm._Dozara, &s.Get("Dozara"));
  EXPECT_EQ(gm._Vudi, &s.Get("Vudi"));
  EXPECT_EQ(gm.Dozara_UI_text, &s.Get("Dozara_UI_text"));
  EXPECT_EQ(gm.Lifes_Text, s.Get("Lifes_Text").GetComponent<platform::Text>());
  EXPECT_EQ(gm.timer, s.Get("Timer").GetComponent<game::Timer>());
  EXPECT_EQ(gm.Player, &s.Get("Player"));
  EXPECT_NE(gm.CameraController, nullptr);
  EXPECT_NE(gm.clic, nullptr);
  EXPECT_FALSE(s.Active("Dozara"));
  EXPECT_TRUE(s.Active("Vudi"));
  EXPECT_EQ(s.Get("Player").tag, "Player");
  for (const char* button :
       {"Resume", "MainMenu", "TimeGameOver_MainMenu", "GameOver_MainMenu", "PauseButton"})
    EXPECT_EQ(s.Part<platform::Button>(button).onClick.size(), 1u) << button;
  EXPECT_FALSE(s.Active("GameOverPanel"));
}

TEST_P(LevelBuild, StartsWithNothingInFocusAndTheInactiveMarker) {
  EXPECT_TRUE(s.Active("Point_Inactive"));
  for (const char* m : {"Point_Items", "Point_key", "Point_Door", "Point_plank", "Point_wrench",
                        "Point_watergun", "Point_mallet", "Point_hammer"})
    EXPECT_FALSE(s.Active(m)) << m;
  EXPECT_EQ(s.focus().name->text, "");
}

INSTANTIATE_TEST_SUITE_P(BothCameras, LevelBuild,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex));

}  // namespace
