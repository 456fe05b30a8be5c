/*
 * Plays the sound of one step; a body without an audio source stays silent.
 */
#include "game/chasers/dozara_foot_steps.h"

#include "platform/audio.h"
#include "platform/game_object.h"

namespace game {

void DozaraFootSteps::anim_footsteps() {
  if (auto* source = gameObject()->GetComponent<platform::AudioSource>()) source->Play();
}

}  // namespace game
