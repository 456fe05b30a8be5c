/*
 * Binds each colour channel to its stored key, its material list and the renderers that wear it,
 * through one static table of pointers to members. The rows name fields rather than objects, so
 * the same table serves whichever AvatarColours is passed in. ApplyColour looks up the channel's
 * row, picks a material and assigns it.
 */
#include "frontend/avatar_colours.h"

#include <string>

#include "game/state/save_keys.h"
#include "platform/log.h"

namespace frontend {

namespace k = game::keys;
using C = AvatarColours;

// Rows must follow the order of the ColourChannel enumerators, since Info indexes by their value:
// Eye is 2, so its row is the third.
const std::array<ColourChannelInfo, kColourChannelCount>& ColourChannels() {
  static const std::array<ColourChannelInfo, kColourChannelCount> table = {{
      {ColourChannel::Skin, "skin", k::SkinColor, &C::SkinColors, &C::SkinParts, nullptr},
      {ColourChannel::Hair, "hair", k::HairColor, &C::HairColors, &C::HairParts, nullptr},
      {ColourChannel::Eye, "eye", k::EyeColor, &C::EyeColors, nullptr, &C::EyePart},
      {ColourChannel::Cloths, "cloths", k::ClothsColor, &C::ClothsColors, &C::ClothsParts, nullptr},
      {ColourChannel::Scarf, "scarf", k::ScarfColor, &C::ScarfColors, nullptr, &C::ScarfPart},
      {ColourChannel::Mallet, "mallet", k::MalletColor, &C::MalletColors, nullptr, &C::MalletPart},
  }};
  return table;
}

const ColourChannelInfo& Info(ColourChannel channel) {
  return ColourChannels()[static_cast<size_t>(channel)];
}

bool ApplyColour(platform::Log& log, const AvatarColours& colours, ColourChannel channel, int pos) {
  const ColourChannelInfo& info = Info(channel);
  const MaterialList& materials = colours.*info.materials;
  const bool usable = pos >= 0 && static_cast<size_t>(pos) < materials.size();
  if (!usable)
    log.Write(std::string("Colour index ") + std::to_string(pos) + " is out of range for " +
              info.name + " (" + std::to_string(materials.size()) + " materials); showing 0");
  // An empty list has no material 0 to fall back on either, so the renderers keep what they wear.
  if (materials.empty()) return usable;
  const auto& material = materials[usable ? static_cast<size_t>(pos) : 0];
  if (info.parts) {
    for (platform::MeshRenderer* r : colours.*info.parts)
      if (r) r->material = material;
  } else if (platform::MeshRenderer* r = colours.*info.part) {
    r->material = material;
  }
  return usable;
}

}  // namespace frontend
