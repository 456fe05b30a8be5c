/*
 * Previews and stores one material index per avatar channel. Start passes each stored index to
 * that channel's Load_ method, which dresses the preview and moves the mark without writing
 * anything; the Update_ methods do the same and also store the index. Both paths let ApplyColour
 * judge the index, and its answer decides which swatch is marked. A static table ties each channel
 * to its marks and its pair of methods. Leaving for another scene goes through a fade coroutine.
 */
#include "frontend/customize_manager.h"

#include "frontend/scene_indices.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"

namespace frontend {

namespace {

// Shows the mark at `shown` and hides the others; -1 hides them all.
void SetMarks(const MarkList& marks, int shown) {
  // Null entries are skipped but keep their place, so the later marks still line up with their
  // material indices.
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marks[i]->SetActive(static_cast<int>(i) == shown);
}

}  // namespace

const std::array<ScreenChannel, kColourChannelCount>& ScreenChannels() {
  using M = CustomizeManager;
  // Rows must stand in the order of ColourChannel, because MarksOf uses the enum value as the
  // index: Eye is 2 and takes the third row.
  static const std::array<ScreenChannel, kColourChannelCount> table = {{
      {Info(ColourChannel::Skin), &M::SkinMark, &M::Load_Skin_Color, &M::Update_Skin_Color},
      {Info(ColourChannel::Hair), &M::HairMark, &M::Load_Hair_Color, &M::Update_Hair_Color},
      {Info(ColourChannel::Eye), &M::EyeMark, &M::Load_Eye_Color, &M::Update_Eye_Color},
      {Info(ColourChannel::Cloths), &M::ClothsMark, &M::Load_Cloths_Color, &M::Update_Cloths_Color},
      {Info(ColourChannel::Scarf), &M::ScarfMark, &M::Load_Scarf_Color, &M::Update_Scarf_Color},
      {Info(ColourChannel::Mallet), &M::MalletMark, &M::Load_Mallet_Color, &M::Update_Mallet_Color},
  }};
  return table;
}

MarkList& MarksOf(CustomizeManager& screen, ColourChannel channel) {
  return screen.*ScreenChannels()[static_cast<size_t>(channel)].marks;
}

// Loading rather than updating means that opening the screen never rewrites the store, even when a
// stored index no longer fits its list.
void CustomizeManager::Start() {
  platform::PrefStore& prefs = engine().prefs();
  for (const ScreenChannel& c : ScreenChannels()) (this->*c.load)(prefs.GetInt(c.info.key));
}

void CustomizeManager::Load(ColourChannel channel, int color_pos) {
  const bool usable = ApplyColour(engine().log(), *this, channel, color_pos);
  // What the preview wears is material 0 then, so that is the swatch to mark.
  SetMarks(MarksOf(*this, channel), usable ? color_pos : 0);
}

// With five materials and 3 stored, a call with 5 is refused by ApplyColour: material 0 is shown
// and marked, and the key keeps 3. With storeAnyway set, the index is written whatever ApplyColour
// answers.
void CustomizeManager::UpdateColour(ColourChannel channel, int color_pos, bool storeAnyway) {
  const bool usable = ApplyColour(engine().log(), *this, channel, color_pos);
  // An index the list does not hold is not stored: what was stored stays.
  if (usable || storeAnyway) {
    platform::PrefStore& prefs = engine().prefs();
    prefs.SetInt(Info(channel).key, color_pos);
    prefs.Save();
  }
  SetMarks(MarksOf(*this, channel), usable ? color_pos : 0);
}

void CustomizeManager::Update_Skin_Color(int color_pos) {
  UpdateColour(ColourChannel::Skin, color_pos);
}
void CustomizeManager::Update_Hair_Color(int color_pos) {
  UpdateColour(ColourChannel::Hair, color_pos);
}
void CustomizeManager::Update_Eye_Color(int color_pos) {
  UpdateColour(ColourChannel::Eye, color_pos);
}
void CustomizeManager::Update_Cloths_Color(int color_pos) {
  UpdateColour(ColourChannel::Cloths, color_pos);
}
void CustomizeManager::Update_Scarf_Color(int color_pos) {
  UpdateColour(ColourChannel::Scarf, color_pos);
}
void CustomizeManager::Update_Mallet_Color(int color_pos) {
  UpdateColour(ColourChannel::Mallet, color_pos);
}

void CustomizeManager::Load_Skin_Color(int color_pos) {
  Load(ColourChannel::Skin, color_pos);
}
void CustomizeManager::Load_Hair_Color(int color_pos) {
  Load(ColourChannel::Hair, color_pos);
}
void CustomizeManager::Load_Eye_Color(int color_pos) {
  Load(ColourChannel::Eye, color_pos);
}
void CustomizeManager::Load_Cloths_Color(int color_pos) {
  Load(ColourChannel::Cloths, color_pos);
}
void CustomizeManager::Load_Scarf_Color(int color_pos) {
  Load(ColourChannel::Scarf, color_pos);
}
void CustomizeManager::Load_Mallet_Color(int color_pos) {
  Load(ColourChannel::Mallet, color_pos);
}

// One panel at most stays open; an index outside the list, such as -1, closes them all.
void CustomizeManager::Click_Panel(int panel_pos) {
  Click();
  for (size_t i = 0; i < Panels.size(); ++i) SetActive(Panels[i], static_cast<int>(i) == panel_pos);
}

void CustomizeManager::OpenPopUp() {
  Click();
  SetActive(Reset_PopUp, true);
}

void CustomizeManager::No_ResetSkin() {
  Click();
  SetActive(Reset_PopUp, false);
}

// The reset takes the same path as a tap on a swatch, so preview, marks and stored keys change
// together.
void CustomizeManager::Yes_ResetSkin() {
  Click();
  SetActive(Reset_PopUp, false);
  // The updates themselves make no sound: one click for the whole reset. All six keys go back
  // to 0 even where a list has no material 0 to show.
  for (const ColourChannelInfo& c : ColourChannels()) UpdateColour(c.channel, 0, true);
}

void CustomizeManager::Back() {
  Click();
  StartCoroutine(go(kSettingsScreen));
}

// The stored camera type picks the level scene; a value that is neither constant starts no load.
void CustomizeManager::Start_Game() {
  engine().adverts().ShowInterstitial();
  Click();
  const int camera = engine().prefs().GetInt(game::keys::CameraType);
  if (camera == kFirstPersonCamera) StartCoroutine(go(kFirstPersonLevel));
  if (camera == kThirdPersonCamera) StartCoroutine(go(kThirdPersonLevel));
}

void CustomizeManager::Click() {
  ClickFeedback(engine(), clic, clics);
}

// The scene changes only after the fade's full length, which is waited out even when no panel is
// set.
platform::Sequence CustomizeManager::go(int i) {
  if (FadePanel) FadePanel->SetTrigger("go");
  co_await platform::WaitForSeconds(kFadeSeconds);
  engine().scenes().LoadScene(i);
}

}  // namespace frontend
