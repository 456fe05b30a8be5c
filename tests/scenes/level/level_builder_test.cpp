#include "scenes/level/level_builder.h"

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
using platform::GameObject;

const char* const kPickPrompts[] = {"GreenKeyHand",     "RedKeyHand",     "BlueKeyHand",
                                    "OrangeKeyHand",    "PlankPickHand",  "WrenchPickHand",
                                    "WaterGunPickHand", "CodePickHand",   "WhiteKeyHand",
                                    "YellowKeyHand",    "MalletPickHand", "HammerPickHand"};
const char* const kUsePrompts[] = {
    "GreenDoorHand",         "GreenLockHand",      "RedDoorHand",    "RedLockHand",
    "WhiteLockHand",         "BlueDoorHand",       "BlueLockHand",   "OrangeDoorHand",
    "OrangeLockHand",        "YellowDoorHand",     "PlankPlaceHand", "Circus_BoardHand",
    "Escape_BoardHand",      "WaterGunPlaceHand",  "CodePlaceHand",  "Mallet_Receiver_Hand",
    "Hammer_Plak_Down_Hand", "Hammer_Plak_Up_Hand"};
const char* const kTargets[] = {"GREEN_DOOR",        "Green_Lock",        "RED_DOOR",
                                "Red_Lock",          "BLUE_DOOR",         "Blue_Lock",
                                "ORANGE_DOOR",       "Orange_Lock",       "YELLOW_DOOR",
                                "PURPLE_DOOR",       "White_Lock",        "Hammer_Plank_Up",
                                "Hammer_Plank_Down", "Code_Board",        "Escape_Board",
                                "Circus_Board",      "Plank_transparent", "WaterGun_Stand_Detector",
                                "Mallet_Receiver",   "Exitdoor1"};
const char* const kLocks[] = {"Green_Lock", "Red_Lock", "Blue_Lock", "Orange_Lock", "White_Lock"};

struct Kind {
  const char* prefix;
  const char* hand;
  const char* tag;
};
const Kind kKinds[] = {
    {"GreenKey", "GreenKey_Hand", "greenkey"}, {"RedKey", "RedKey_Hand", "redkey"},
    {"BlueKey", "BlueKey_Hand", "bluekey"},    {"OrangeKey", "OrangeKey_Hand", "orangekey"},
    {"Plank", "Plank_Hand", "Plank"},          {"Wrench", "Wrench_Hand", "Wrench"},
    {"WaterGun", "WaterGun_Hand", "WaterGun"}, {"Code", "Keycode_Hand", "DoorCode"},
    {"WhiteKey", "WhiteKey_Hand", "whitekey"}, {"YellowKey", "YellowKey_Hand", "yellowkey"},
    {"Mallet", "Mallet_Hand", "mallet"},       {"Hammer", "Hammer_Hand", "Hammer"},
};

class LevelBuild : public ::testing::TestWithParam<int> {
 protected:
  LevelSession s;
  void SetUp() override { s.Boot(GetParam()); }
};

TEST_P(LevelBuild, HoldsEveryPromptHiddenAndEveryPickBound) {
  for (const char* name : kPickPrompts) {
    GameObject& g = s.Get(name);
    EXPECT_FALSE(g.activeSelf()) << name;
    auto* b = g.GetComponent<platform::Button>();
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->onClick.size(), 1u) << name;
  }
  for (const char* name : kUsePrompts) {
    GameObject& g = s.Get(name);
    EXPECT_FALSE(g.activeSelf()) << name;
    EXPECT_NE(g.GetComponent<platform::Button>(), nullptr) << name;
  }
}

TEST_P(LevelBuild, HoldsEveryKindsItemTemplateIconDropPromptAndHandWired) {
  InventoryManager& inv = s.inventory();
  EXPECT_EQ(inv.gameObject()->name, "InventoryManager");
  EXPECT_NE(inv.Tumbo, nullptr);
  EXPECT_NE(inv.PickKeys, nullptr);
  EXPECT_NE(inv.PickPlank, nullptr);
  EXPECT_NE(inv.PickWrench, nullptr);
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const Kind& k = kKinds[i];
    SCOPED_TRACE(k.prefix);
    auto o = inv.ObjectsOf(game::kItems[i].kind);
    GameObject& item = s.Get(k.prefix);
    EXPECT_EQ(item.tag, k.tag);
    // The code note and the hammer are rewards: they come out with the water gun and the mallet.
    const bool reward = game::kItems[i].kind == game::ItemKind::Code ||
                        game::kItems[i].kind == game::ItemKind::Hammer;
    EXPECT_EQ(item.activeInHierarchy(), !reward);
    EXPECT_NE(item.GetComponent<platform::Collider>(), nullptr);

    ASSERT_NE(o.templ, nullptr);
    EXPECT_EQ(o.templ->name, std::string(k.prefix) + "_Template");
    EXPECT_EQ(o.templ->tag, k.tag);
    EXPECT_FALSE(o.templ->activeSelf());
    EXPECT_NE(o.templ->GetComponent<platform::Collider>(), nullptr);

    ASSERT_NE(o.icon, nullptr);
    EXPECT_EQ(o.icon->name, std::string(k.prefix) + "_InventoryIcon");
    ASSERT_NE(o.dropHand, nullptr);
    EXPECT_EQ(o.dropHand->name, std::string(k.prefix) + "_DropHand");
    EXPECT_EQ(o.dropHand->GetComponent<platform::Button>()->onClick.size(), 1u);
    ASSERT_NE(o.hand, nullptr);
    EXPECT_EQ(o.hand->name, k.hand);
    EXPECT_TRUE(o.hand->transform()->IsChildOf(inv.Tumbo));
    EXPECT_NE(o.pickSound, nullptr);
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
    EXPECT_TRUE(body->isKinematic()) << name;
  }
}

TEST_P(LevelBuild, HoldsTheManagerItsPanelsTextsAndChasers) {
  game::Gmanager& gm = s.gmanager();
  EXPECT_EQ(gm.gameObject()->name, "Gmanager");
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
    EXPECT_EQ(s.Get(button).GetComponent<platform::Button>()->onClick.size(), 1u) << button;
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
