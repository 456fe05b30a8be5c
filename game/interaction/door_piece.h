#pragma once
// An opened door piece stays where it is, active, but can no longer be seen, touched or walked
// around: the chasers' navigation must stop steering round it too.
#include "platform/game_object.h"

namespace game {

void OpenPiece(platform::GameObject& piece);

}  // namespace game
