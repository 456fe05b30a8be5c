#pragma once
// The end of the level by escape. Two components run it: the inventory after the hammer, code and
// board steps, and the white padlock after its own; whichever finishes the last exit step ends
// the level, so both must do exactly the same thing.
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/prefs.h"

namespace game {

struct EscapeScene {
  platform::GameObject* exitDoor = nullptr;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* winCanvas = nullptr;
  platform::GameObject* winCamera = nullptr;
  // Only the padlock hides the player; the inventory's escape leaves him standing.
  platform::GameObject* player = nullptr;
  platform::GameObject* dozara = nullptr;
  platform::GameObject* vudi = nullptr;
  platform::AudioSource* winMusic = nullptr;
};

// Ends the level when every exit step is done, and says whether it did.
bool TryEscape(platform::PrefStore& store, const EscapeScene& scene);

}  // namespace game
