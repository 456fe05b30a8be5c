/*
 * Boots the level and checks what the player's focus switches on: a hand prompt, a centre marker
 * and a name text. Tests aim the eye at an object through LevelSession and compare whole lists of
 * prompts and markers, so a leftover fails as surely as a missing one. What shows can depend on
 * the look before, as with open doors and the plank spot; many tests therefore look at the red key
 * first, giving a known prompt, marker and text that must change or stay.
 */
#include "game/interaction/player.h"

#include <gtest/gtest.h>

#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
using platform::Vec3;

// ExpectOnly walks this whole list, so a prompt left out of it could stay on unnoticed. The names
// are looked up in the scene as spelt here, Hammer_Plak_Down_Hand included.
const char* const kPrompts[] = {
    "GreenDoorHand",       "GreenKeyHand",     "GreenLockHand",        "RedDoorHand",
    "RedKeyHand",          "RedLockHand",      "BlueDoorHand",         "BlueKeyHand",
    "BlueLockHand",        "OrangeDoorHand",   "OrangeKeyHand",        "OrangeLockHand",
    "PlankPlaceHand",      "PlankPickHand",    "Circus_BoardHand",     "Escape_BoardHand",
    "WrenchPickHand",      "WaterGunPickHand", "WaterGunPlaceHand",    "CodePickHand",
    "CodePlaceHand",       "WhiteKeyHand",     "WhiteLockHand",        "YellowDoorHand",
    "YellowKeyHand",       "MalletPickHand",   "Mallet_Receiver_Hand", "Hammer_Plak_Down_Hand",
    "Hammer_Plak_Up_Hand", "HammerPickHand",
};
const char* const kMarkers[] = {"Point_Inactive", "Point_Items",  "Point_key",
                                "Point_Door",     "Point_plank",  "Point_wrench",
                                "Point_watergun", "Point_mallet", "Point_hammer"};

constexpr Vec3 kFromSouth{0, 0.3f, -1};
constexpr Vec3 kFromWest{-1, 0.3f, 0};
constexpr Vec3 kFromEast{1, 0.3f, 0};
// Up and back rather than straight down: the eye stands 1.5 from the target, the root of 1.44 +
// 0.81.
constexpr Vec3 kFromAbove{0, 1.2f, -0.9f};

struct FocusCase {
  const char* target;
  Vec3 side;           // where the eye stands, seen from the target
  const char* prompt;  // the one prompt shown, or nullptr
  const char* marker;
  const char* text;
};

// Markers go by sort of target, not one per prompt: locks share Point_key, things to pick up share
// Point_Items, and the code board uses Point_Door like the doors. The last two rows aim at
// scenery, which must clear both the prompt and the text.
const FocusCase kCases[] = {
    {"GREEN_DOOR", kFromSouth, "GreenDoorHand", "Point_Door", ""},
    {"Green_Lock", kFromSouth, "GreenLockHand", "Point_key", ""},
    {"GreenKey", kFromAbove, "GreenKeyHand", "Point_Items", "Green Key"},
    {"RED_DOOR", kFromWest, "RedDoorHand", "Point_Door", ""},
    {"Red_Lock", kFromWest, "RedLockHand", "Point_key", ""},
    {"RedKey", kFromAbove, "RedKeyHand", "Point_Items", "Red Key"},
    {"White_Lock", kFromSouth, "WhiteLockHand", "Point_key", ""},
    {"WhiteKey", kFromAbove, "WhiteKeyHand", "Point_Items", "White Key"},
    {"BLUE_DOOR", kFromWest, "BlueDoorHand", "Point_Door", ""},
    {"Blue_Lock", kFromWest, "BlueLockHand", "Point_key", ""},
    {"BlueKey", kFromAbove, "BlueKeyHand", "Point_Items", "Blue Key"},
    {"ORANGE_DOOR", kFromEast, "OrangeDoorHand", "Point_Door", ""},
    {"Orange_Lock", kFromEast, "OrangeLockHand", "Point_key", ""},
    {"OrangeKey", kFromAbove, "OrangeKeyHand", "Point_Items", "Orange Key"},
    {"YELLOW_DOOR", kFromEast, "YellowDoorHand", "Point_Door", ""},
    {"YellowKey", kFromAbove, "YellowKeyHand", "Point_Items", "Yellow Key"},
    // The plank spot leaves the text alone: it still names the key focused just before.
    {"Plank_transparent", kFromAbove, "PlankPlaceHand", "Point_plank", "Red Key"},
    {"Plank", kFromAbove, "PlankPickHand", "Point_Items", "Plank"},
    {"Wrench", kFromAbove, "WrenchPickHand", "Point_Items", "Wrench"},
    {"Circus_Board", kFromWest, "Circus_BoardHand", "Point_wrench", ""},
    {"Escape_Board", kFromSouth, "Escape_BoardHand", "Point_wrench", ""},
    {"WaterGun", kFromAbove, "WaterGunPickHand", "Point_Items", "Water Gun"},
    {"WaterGun_Stand_Detector", kFromWest, "WaterGunPlaceHand", "Point_watergun", ""},
    {"Code", kFromAbove, "CodePickHand", "Point_Items", "Keycode"},
    {"Code_Board", kFromSouth, "CodePlaceHand", "Point_Door", ""},
    {"Mallet", kFromAbove, "MalletPickHand", "Point_Items", "Mallet"},
    {"Mallet_Receiver", kFromSouth, "Mallet_Receiver_Hand", "Point_mallet", ""},
    {"Hammer", kFromAbove, "HammerPickHand", "Point_Items", "Hammer"},
    {"Hammer_Plank_Down", kFromSouth, "Hammer_Plak_Down_Hand", "Point_hammer", ""},
    {"Hammer_Plank_Up", kFromSouth, "Hammer_Plak_Up_Hand", "Point_hammer", ""},
    {"Wall_Cross_2", kFromSouth, nullptr, "Point_Inactive", ""},
    {"Stall_1", kFromSouth, nullptr, "Point_Inactive", ""},
};

struct FocusTest : ::testing::Test {
  LevelSession s;
  void SetUp() override {
    s.Boot();
    // The code note and the hammer are rewards of the water gun and the mallet; these tests
    // take them as if those fixtures were already done.
    s.Get("Code").SetActive(true);
    s.Get("Hammer").SetActive(true);
  }

  std::string Text() { return s.focus().name->text; }
  void ExpectOnly(const char* prompt, const char* marker) {
    // A null prompt means that none may show; the test for null comes first so that no string is
    // compared with it. The marker has no such guard and must be a real name.
    for (const char* p : kPrompts) EXPECT_EQ(s.Active(p), prompt && std::string(p) == prompt) << p;
    for (const char* m : kMarkers) EXPECT_EQ(s.Active(m), std::string(m) == marker) << m;
  }
  // Something to look at first, so that a prompt or text left over would show.
  void FocusRedKey() {
    s.Look("RedKey", kFromAbove);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(s.Active("RedKeyHand"));
    ASSERT_EQ(Text(), "Red Key");
  }
};

TEST_F(FocusTest, EachTargetShowsExactlyItsPromptMarkerAndText) {
  for (const FocusCase& c : kCases) {
    SCOPED_TRACE(c.target);
    // Repeated for each row, so that the outcome does not depend on the order of the table and the
    // plank row finds Red Key in the text.
    FocusRedKey();
    s.Look(c.target, c.side);
    ExpectOnly(c.prompt, c.marker);
    EXPECT_EQ(Text(), c.text);
  }
}

TEST_F(FocusTest, NothingBeyondTheReachIsFocused) {
  const float reach = s.focus().interactDistance;
  const auto& wrench = s.Get("Wrench");
  const Vec3 c = testing_support::CentreOf(wrench);
  const float half = 0.1f;  // the wrench's half width across x
  for (auto [gap, focused] : {std::pair{reach - 0.05f, true}, std::pair{reach + 0.05f, false}}) {
    SCOPED_TRACE(gap);
    FocusRedKey();
    // The gap is counted from the wrench's near face, hence the added half width. With a reach of
    // 2, the eye would stand 2.05 from the centre and focus it, then 2.15 and miss.
    s.LookFrom(c - Vec3{gap + half, 0, 0}, c);
    if (focused) {
      ExpectOnly("WrenchPickHand", "Point_Items");
      EXPECT_EQ(Text(), "Wrench");
    } else {
      ExpectOnly(nullptr, "Point_Inactive");
      EXPECT_EQ(Text(), "");
    }
  }
}

TEST_F(FocusTest, AnObjectOnAMaskedLayerIsLookedThrough) {
  auto& wrench = s.Get("Wrench");
  wrench.layer = platform::kIgnoreRaycastLayer;
  FocusRedKey();
  const Vec3 c = testing_support::CentreOf(wrench);
  s.LookFrom(c - Vec3{1.5f, 0, 0}, c);
  ExpectOnly(nullptr, "Point_Inactive");
  EXPECT_EQ(Text(), "");
}

TEST_F(FocusTest, AnOpenDoorKeepsItsPromptAndMarkerAndClearsTheText) {
  s.Look("GREEN_DOOR", kFromSouth);
  ExpectOnly("GreenDoorHand", "Point_Door");
  // Set directly in place of using a key. An open door hides the other prompts but neither shows
  // nor hides its own and leaves the marker as it was, so the result depends on what was looked at
  // before.
  InventoryManager::green_door_opened = true;
  s.Look("GREEN_DOOR", kFromSouth);
  ExpectOnly("GreenDoorHand", "Point_Door");
  EXPECT_EQ(Text(), "");

  FocusRedKey();
  s.Look("GREEN_DOOR", kFromSouth);
  ExpectOnly(nullptr, "Point_Items");  // nothing shows it again; the marker stays
  EXPECT_EQ(Text(), "");
}

TEST_F(FocusTest, AFallenLockKeepsItsPromptWhileItStaysInTheRay) {
  s.Look("Red_Lock", kFromSouth);
  ExpectOnly("RedLockHand", "Point_key");
  auto* body = s.Get("Red_Lock").GetComponent<platform::Rigidbody>();
  body->SetUseGravity(false);  // held where the ray finds it for the check
  body->SetKinematic(false);
  s.Look("Red_Lock", kFromSouth);
  ExpectOnly("RedLockHand", "Point_key");
  EXPECT_EQ(Text(), "");
}

TEST_F(FocusTest, ThePurpleDoorHidesEveryPromptAndKeepsTheMarker) {
  FocusRedKey();
  s.Look("PURPLE_DOOR", kFromEast);
  // Point_Items is left over from the red key: this door clears the prompt and the text but sets
  // no marker of its own.
  ExpectOnly(nullptr, "Point_Items");
  EXPECT_EQ(Text(), "");
}

TEST_F(FocusTest, ThePlankSpotKeepsTheTextOfThePreviousFrame) {
  FocusRedKey();
  s.Look("Plank_transparent", kFromAbove);
  ExpectOnly("PlankPlaceHand", "Point_plank");
  EXPECT_EQ(Text(), "Red Key");
}

TEST_F(FocusTest, ADroppedCopyIsFocusedLikeTheScenesOwnItem) {
  ASSERT_TRUE(s.Take("BlueKey", "BlueKeyHand"));
  ASSERT_TRUE(s.runner.Tap("BlueKey_DropHand"));
  platform::GameObject* copy = s.runner.engine().scenes().FindWithTag("bluekey");
  ASSERT_NE(copy, nullptr);
  // The copy is found by tag and must carry another name than the scene's own key, which shows
  // that focus does not hinge on the exact object name.
  ASSERT_NE(copy->name, "BlueKey");
  s.LookDownAt(*copy);
  ExpectOnly("BlueKeyHand", "Point_Items");
  EXPECT_EQ(Text(), "Blue Key");
}

TEST_F(FocusTest, EachMarkerOperationLeavesOnlyItsOwnMarkerOn) {
  game::Player& p = s.focus();
  const std::pair<void (game::Player::*)(), const char*> ops[] = {
      {&game::Player::Set_Center_Point_Inactive, "Point_Inactive"},
      {&game::Player::Set_Center_Point_Items, "Point_Items"},
      {&game::Player::Set_Center_Point_Key, "Point_key"},
      {&game::Player::Set_Center_Point_Door, "Point_Door"},
      {&game::Player::Set_Center_Point_Plank, "Point_plank"},
      {&game::Player::Set_Center_Point_Wrench, "Point_wrench"},
      {&game::Player::Set_Center_Point_WaterGun, "Point_watergun"},
      {&game::Player::Set_Center_Point_Mallet, "Point_mallet"},
      {&game::Player::Set_Center_Point_Hammer, "Point_hammer"},
  };
  // No frame runs between the call and the check, so the focus ray cannot change the marker in
  // between. As the calls follow one another, each has to switch off what the last one left on.
  for (auto [op, marker] : ops) {
    (p.*op)();
    for (const char* m : kMarkers) EXPECT_EQ(s.Active(m), std::string(m) == marker) << marker;
  }
}

}  // namespace
