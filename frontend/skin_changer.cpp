/*
 * Puts stored colours on the avatar. Start walks the channel table, reads each channel's
 * preference key and sends the number through Load to ApplyColour, the same path the public
 * loaders take with their caller's number. Nothing in this class writes a number back to the
 * store.
 */
#include "frontend/skin_changer.h"

#include "platform/engine.h"

namespace frontend {

void SkinChanger::Start() {
  platform::PrefStore& prefs = engine().prefs();
  for (const ColourChannelInfo& c : ColourChannels()) Load(c.channel, prefs.GetInt(c.key));
}

void SkinChanger::Load(ColourChannel channel, int color_pos) {
  ApplyColour(engine().log(), *this, channel, color_pos);
}

void SkinChanger::Load_Skin_Color(int color_pos) {
  Load(ColourChannel::Skin, color_pos);
}
void SkinChanger::Load_Hair_Color(int color_pos) {
  Load(ColourChannel::Hair, color_pos);
}
void SkinChanger::Load_Eye_Color(int color_pos) {
  Load(ColourChannel::Eye, color_pos);
}
void SkinChanger::Load_Cloths_Color(int color_pos) {
  Load(ColourChannel::Cloths, color_pos);
}
void SkinChanger::Load_Scarf_Color(int color_pos) {
  Load(ColourChannel::Scarf, color_pos);
}
void SkinChanger::Load_Mallet_Color(int color_pos) {
  Load(ColourChannel::Mallet, color_pos);
}

}  // namespace frontend
