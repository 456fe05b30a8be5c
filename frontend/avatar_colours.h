#pragma once
// The avatar's six colour channels (skin, hair, eye, cloths, scarf, mallet), shared by the colour
// screen's preview and the avatar in a level: the material lists, the renderers they go on, the
// stored key of each, and the one rule that puts a chosen material on a channel.
#include <array>
#include <memory>
#include <vector>

#include "platform/render.h"

namespace platform {
class Log;
}

namespace frontend {

using MaterialList = std::vector<std::shared_ptr<const platform::Material>>;
using RendererList = std::vector<platform::MeshRenderer*>;

// The fields both colour components carry, under the names the scenes set.
struct AvatarColours {
  MaterialList SkinColors;
  MaterialList HairColors;
  MaterialList EyeColors;
  MaterialList ClothsColors;
  MaterialList ScarfColors;
  MaterialList MalletColors;
  RendererList SkinParts;
  RendererList HairParts;
  platform::MeshRenderer* EyePart = nullptr;
  RendererList ClothsParts;
  platform::MeshRenderer* ScarfPart = nullptr;
  platform::MeshRenderer* MalletPart = nullptr;
};

// In the order every walk over the channels takes.
enum class ColourChannel { Skin, Hair, Eye, Cloths, Scarf, Mallet };
inline constexpr int kColourChannelCount = 6;

struct ColourChannelInfo {
  ColourChannel channel;
  const char* name;  // for the log
  const char* key;   // the stored index
  MaterialList AvatarColours::*materials;
  RendererList AvatarColours::*parts;            // list channels; nullptr otherwise
  platform::MeshRenderer* AvatarColours::*part;  // single-renderer channels; nullptr otherwise
};

const std::array<ColourChannelInfo, kColourChannelCount>& ColourChannels();
const ColourChannelInfo& Info(ColourChannel channel);

// Puts material `pos` of the channel's list on its renderers. An index the list does not hold
// (a shortened list, a damaged store) shows material 0 instead and logs one line naming the
// channel and the index; the result says whether `pos` was usable.
bool ApplyColour(platform::Log& log, const AvatarColours& colours, ColourChannel channel, int pos);

}  // namespace frontend
