#pragma once
// The avatar's selectable materials, one list per colour channel, in the order their indices
// are stored. The colour screen and the level's avatar both take them from here, so an index
// picked on the screen names the same material in the level.
#include "frontend/avatar_colours.h"

namespace scenes::avatar {

// The list of one channel; the same objects on every call.
const frontend::MaterialList& Palette(frontend::ColourChannel channel);

// Gives every channel of `colours` its list.
void FillPalettes(frontend::AvatarColours& colours);

}  // namespace scenes::avatar
