/*
 * Polls the game-over flags on each update; once either is raised, disables the listed sources and
 * then itself, ending the polling.
 */
#include "scenes/carnival/chaser_sound_guard.h"

#include "game/interaction/inventory_manager.h"
#include "platform/audio.h"

namespace scenes::carnival {

void ChaserSoundGuard::Update() {
  using game::InventoryManager;
  if (!InventoryManager::gameover_dozara && !InventoryManager::gameover_vudi) return;
  for (platform::AudioSource* s : sources)
    if (s) s->SetEnabled(false);
  SetEnabled(false);
}

}  // namespace scenes::carnival
