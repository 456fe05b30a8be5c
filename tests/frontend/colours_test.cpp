// The colour screen through its real scene, and the level's avatar that wears its choices.
#include <gtest/gtest.h>

#include <string>

#include "frontend/customize_manager.h"
#include "frontend/skin_changer.h"
#include "scenes/avatar/avatar_palette.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

using frontend::ColourChannel;
using frontend::ColourChannels;
using frontend::CustomizeManager;
using frontend::RendererList;

// Every renderer a channel targets.
RendererList Targets(const frontend::AvatarColours& c, const frontend::ColourChannelInfo& info) {
  // A channel's info points either to a list member or to one single renderer member. A null list
  // pointer selects the single one, wrapped in a list so that callers can loop over both kinds
  // alike.
  if (info.parts) return c.*info.parts;
  return {c.*info.part};
}

// Indexed by the enum's value, so the names must stand in the order of the ColourChannel
// enumerators. The tests build object names from them, such as "Tab_Hair" and "Hair_Swatch_2".
const char* Prefix(ColourChannel c) {
  const char* names[] = {"Skin", "Hair", "Eye", "Cloths", "Scarf", "Mallet"};
  return names[static_cast<size_t>(c)];
}

class Colours : public ::testing::Test, public FrontSession {
 protected:
  CustomizeManager& screen() { return One<CustomizeManager>(); }
  // Only the mark at `shown` of the channel is active.
  void ExpectMarks(ColourChannel c, size_t shown) {
    const auto& marks = frontend::MarksOf(screen(), c);
    // A failed ASSERT leaves only this helper, not the test that called it. Comparing the sizes
    // first means that a channel short of marks fails here instead of passing a shorter loop.
    ASSERT_EQ(marks.size(), scenes::avatar::Palette(c).size());
    for (size_t i = 0; i < marks.size(); ++i)
      EXPECT_EQ(marks[i]->activeSelf(), i == shown) << Prefix(c) << " mark " << i;
  }
  void ExpectWearing(ColourChannel c, size_t index) {
    const auto& info = frontend::Info(c);
    // An empty list passes this loop without a check, so the tests that need a renderer also check
    // Targets for emptiness.
    for (platform::MeshRenderer* r : Targets(screen(), info)) {
      ASSERT_NE(r, nullptr);
      // Compares the material pointers, so a different material that merely looks the same would
      // fail.
      EXPECT_EQ(r->material, scenes::avatar::Palette(c)[index])
          << Prefix(c) << " " << r->gameObject()->name;
    }
  }
};

TEST_F(Colours, EveryChannelHasSixToEightMaterialsAndAtLeastOneRenderer) {
  runner.Boot(3);
  for (const auto& info : ColourChannels()) {
    const size_t n = (screen().*info.materials).size();
    EXPECT_GE(n, 6u) << info.name;
    EXPECT_LE(n, 8u) << info.name;
    EXPECT_FALSE(Targets(screen(), info).empty()) << info.name;
  }
}

TEST_F(Colours, AnEmptyStoreShowsMaterialZeroAndTheFirstMarkOfEveryChannel) {
  runner.Boot(3);
  for (const auto& info : ColourChannels()) {
    // With no key stored, index 0 is what each channel falls back to, both on the preview and
    // among the marks.
    ExpectWearing(info.channel, 0);
    ExpectMarks(info.channel, 0);
  }
  EXPECT_TRUE(Active("SkinPanel"));
  EXPECT_FALSE(Active("HairPanel"));
}

TEST_F(Colours, PickingASwatchDressesThePreviewStoresTheIndexAndMovesTheMark) {
  runner.Boot(3);
  ASSERT_TRUE(runner.Tap("Tab_Hair"));
  EXPECT_TRUE(Active("HairPanel"));
  EXPECT_FALSE(Active("SkinPanel"));
  // The tab's own click is counted first, so the later comparison shows that the swatch added
  // none.
  const int clicksAfterTab = Clicks();
  EXPECT_EQ(clicksAfterTab, 1);
  ASSERT_TRUE(runner.Tap("Hair_Swatch_2"));
  ExpectWearing(ColourChannel::Hair, 2);
  ExpectMarks(ColourChannel::Hair, 2);
  EXPECT_EQ(prefs().GetInt("HairColor"), 2);
  EXPECT_EQ(Clicks(), clicksAfterTab) << "a swatch does not click";
  // The other channels are untouched.
  ExpectWearing(ColourChannel::Skin, 0);
  // Asks for the key itself, because a stored 0 would dress the preview in the same material as no
  // key at all.
  EXPECT_FALSE(prefs().HasKey("SkinColor"));
}

TEST_F(Colours, OpeningRebuildsThePreviewFromTheStore) {
  // The store is filled before Boot because the screen reads it as it opens.
  prefs().SetInt("SkinColor", 4);
  prefs().SetInt("MalletColor", 5);
  prefs().SetInt("EyeColor", 1);
  runner.Boot(3);
  ExpectWearing(ColourChannel::Skin, 4);
  ExpectMarks(ColourChannel::Skin, 4);
  ExpectWearing(ColourChannel::Mallet, 5);
  ExpectMarks(ColourChannel::Mallet, 5);
  ExpectWearing(ColourChannel::Eye, 1);
  ExpectWearing(ColourChannel::Cloths, 0);
}

TEST_F(Colours, YesResetPutsAllSixBackToZeroWithOneClick) {
  runner.Boot(3);
  for (const auto& info : ColourChannels()) {
    // The swatches sit on their channel's panel, and picking the tab is what opens that panel, so
    // the tab comes before the swatch. Picking 3 everywhere makes the later zeros proof of the
    // reset and not of the starting state.
    ASSERT_TRUE(runner.Tap(std::string("Tab_") + Prefix(info.channel)));
    ASSERT_TRUE(runner.Tap(std::string(Prefix(info.channel)) + "_Swatch_3"));
  }
  ASSERT_TRUE(runner.Tap("Reset"));
  EXPECT_TRUE(Active("Reset_PopUp"));
  // Counted after the pop-up has opened, so that only the press on Yes is measured.
  const int clicks = Clicks();
  const int saves = store().saves;
  ASSERT_TRUE(runner.Tap("Reset_Yes"));
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(Active("Reset_PopUp"));
  for (const auto& info : ColourChannels()) {
    // The reset writes zeros and does not delete the keys, so each key must exist as well as read
    // 0.
    ASSERT_TRUE(prefs().HasKey(info.key)) << info.key;
    EXPECT_EQ(prefs().GetInt(info.key), 0) << info.key;
    ExpectWearing(info.channel, 0);
    ExpectMarks(info.channel, 0);
  }
  EXPECT_GE(store().saves, saves + 6) << "each key is saved as it is written";
}

TEST_F(Colours, YesResetWritesZeroToAllSixKeysEvenWhereAListHasNothingToShow) {
  prefs().SetInt("MalletColor", 4);
  prefs().SetInt("SkinColor", 42);
  runner.Boot(3);
  // With no mallet materials even index 0 is outside the list. An ordinary update outside the list
  // stores nothing, yet the reset must still replace the stored 4 with 0, so its writing cannot
  // depend on that range check.
  screen().MalletColors.clear();
  ASSERT_TRUE(runner.Tap("Reset"));
  ASSERT_TRUE(runner.Tap("Reset_Yes"));
  for (const auto& info : ColourChannels()) {
    ASSERT_TRUE(prefs().HasKey(info.key)) << info.key;
    EXPECT_EQ(prefs().GetInt(info.key), 0) << info.key;
  }
}

TEST_F(Colours, NoResetOnlyHidesThePopUp) {
  runner.Boot(3);
  ASSERT_TRUE(runner.Tap("Tab_Scarf"));
  ASSERT_TRUE(runner.Tap("Scarf_Swatch_5"));
  ASSERT_TRUE(runner.Tap("Reset"));
  ASSERT_TRUE(runner.Tap("Reset_No"));
  EXPECT_FALSE(Active("Reset_PopUp"));
  // The pick of 5 must survive in the store, on the preview and in the choice of open panel, since
  // No touches none of them.
  EXPECT_EQ(prefs().GetInt("ScarfColor"), 5);
  ExpectWearing(ColourChannel::Scarf, 5);
  EXPECT_TRUE(Active("ScarfPanel"));
}

TEST_F(Colours, AChannelWithNoRenderersStillStoresAndMovesItsMarks) {
  runner.Boot(3);
  CustomizeManager& m = screen();
  // Copied before the member is cleared, so the test can still reach the hair renderers that the
  // screen no longer knows. They must keep material 0 while the store and the marks move to 3.
  RendererList hair = m.HairParts;
  m.HairParts.clear();
  m.Update_Hair_Color(3);
  EXPECT_EQ(prefs().GetInt("HairColor"), 3);
  ExpectMarks(ColourChannel::Hair, 3);
  for (platform::MeshRenderer* r : hair)
    EXPECT_EQ(r->material, scenes::avatar::Palette(ColourChannel::Hair)[0]);
}

TEST_F(Colours, AStoredIndexOutsideTheListShowsTheFirstMaterialAndStaysStored) {
  // One index lies past the end and one below zero, which covers both sides of the range check.
  // Both show material 0.
  prefs().SetInt("SkinColor", 99);
  prefs().SetInt("HairColor", -2);
  runner.Boot(3);
  ExpectWearing(ColourChannel::Skin, 0);
  ExpectMarks(ColourChannel::Skin, 0);
  ExpectWearing(ColourChannel::Hair, 0);
  ExpectMarks(ColourChannel::Hair, 0);
  // The fallback is for display only: opening the screen must not write the corrected index back.
  EXPECT_EQ(prefs().GetInt("SkinColor"), 99);
  EXPECT_EQ(prefs().GetInt("HairColor"), -2);
  int lines = 0;
  for (const std::string& l : runner.log().Lines())
    if (l.find("skin") != std::string::npos && l.find("99") != std::string::npos) ++lines;
  // The bad index is logged once per opening, not once for each renderer that shows the fallback.
  EXPECT_EQ(lines, 1);
}

TEST_F(Colours, AnUpdateOutsideTheListStoresNothing) {
  prefs().SetInt("EyeColor", 2);
  runner.Boot(3);
  const int saves = store().saves;
  // The first test demands at least six materials per channel and this one needs 6 refused, so the
  // eye list has exactly six, with valid indices 0 to 5.
  screen().Update_Eye_Color(6);
  EXPECT_EQ(prefs().GetInt("EyeColor"), 2);
  EXPECT_EQ(store().saves, saves);
  // The preview opened on the stored 2, but the refused update shows material 0 and the first
  // mark. Store and preview therefore differ after such a call.
  ExpectWearing(ColourChannel::Eye, 0);
  ExpectMarks(ColourChannel::Eye, 0);
  EXPECT_TRUE(runner.log().Lines().back().find("eye") != std::string::npos);
  EXPECT_TRUE(runner.log().Lines().back().find("6") != std::string::npos);
}

TEST_F(Colours, StartGameWithoutACameraModeStartsNothing) {
  runner.Boot(3);
  ASSERT_TRUE(runner.Tap("Start"));
  EXPECT_EQ(runner.adverts().interstitials, 1);
  EXPECT_EQ(Clicks(), 1);
  // The advert and the click come before the camera mode is looked at, but the fade must not
  // start, or the screen would go dark with no level to load.
  EXPECT_EQ(Part<platform::Animator>("FadePanel").TriggerCount("go"), 0);
  runner.Seconds(1.0f);
  EXPECT_EQ(scene(), 3);
}

struct StartCase {
  int cameraType;
  int level;
};
class StartGame : public ::testing::TestWithParam<StartCase>, public FrontSession {};

TEST_P(StartGame, RequestsTheAdvertFirstThenFadesIntoTheLevelOfTheStoredMode) {
  prefs().SetInt("CameraType", GetParam().cameraType);
  runner.Boot(3);
  ASSERT_TRUE(runner.Tap("Start"));
  ASSERT_EQ(runner.adverts().interstitials, 1);
  ASSERT_EQ(runner.haptics().order.size(), 1u);
  // The two recorders' order values are compared directly, which works only while both are drawn
  // from one running sequence.
  EXPECT_LT(runner.adverts().interstitialOrder[0], runner.haptics().order[0]);
  // The two waits bracket the half-second fade: at 0.45 s the screen is still there, at 0.55 s the
  // level has replaced it.
  runner.Seconds(0.45f);
  EXPECT_EQ(scene(), 3);
  runner.Seconds(0.1f);
  EXPECT_EQ(scene(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(CameraModes, StartGame,
                         ::testing::Values(StartCase{3, 4}, StartCase{1, 5}));

TEST_F(Colours, TheLevelsAvatarWearsWhatThePreviewShowed) {
  prefs().SetInt("CameraType", 3);
  runner.Boot(3);
  // Indexed by the channel's enum value: Skin 2, Hair 5, Eye 4, Cloths 1, Scarf 6, Mallet 3. All
  // differ and none is 0, so swapped channels or an unread key would show.
  const int picks[] = {2, 5, 4, 1, 6, 3};
  for (const auto& info : ColourChannels()) {
    const int pick = picks[static_cast<size_t>(info.channel)];
    ASSERT_TRUE(runner.Tap(std::string("Tab_") + Prefix(info.channel)));
    ASSERT_TRUE(runner.Tap(std::string(Prefix(info.channel)) + "_Swatch_" + std::to_string(pick)));
  }
  std::vector<std::shared_ptr<const platform::Material>> shown;
  // Filled in the order of ColourChannels() but read back by enum value, so the two orders must
  // agree. The shared pointers are copied before Start because the preview's renderers belong to
  // the screen being left.
  for (const auto& info : ColourChannels()) shown.push_back(Targets(screen(), info)[0]->material);

  TapAndWait("Start");
  ASSERT_EQ(scene(), 4);
  auto& avatar = One<frontend::SkinChanger>();
  for (const auto& info : ColourChannels()) {
    const RendererList parts = Targets(avatar, info);
    ASSERT_FALSE(parts.empty()) << info.name;
    for (platform::MeshRenderer* r : parts) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->material, shown[static_cast<size_t>(info.channel)]) << r->gameObject()->name;
      // A part can wear the right material and still be hidden by an inactive parent, so the whole
      // chain is checked.
      EXPECT_TRUE(r->gameObject()->activeInHierarchy()) << r->gameObject()->name;
    }
  }
}

}  // namespace
}  // namespace front_test
