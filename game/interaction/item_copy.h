#pragma once
// A dropped or restored item is a fresh copy of its kind's template. Templates are kept inactive
// so that neither find-by-tag nor the focus ray ever sees them; the copy is switched on, stands
// in world axes (identity rotation) and hangs under nothing.
#include "platform/game_object.h"
#include "platform/math.h"

namespace game {

platform::GameObject* PlaceItemCopy(const platform::GameObject& templ, platform::Vec3 at);

}  // namespace game
