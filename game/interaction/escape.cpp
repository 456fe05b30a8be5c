#include "game/interaction/escape.h"

#include "game/interaction/inventory_manager.h"
#include "game/state/progress.h"

namespace game {

bool TryEscape(platform::PrefStore& store, const EscapeScene& s) {
  if (!AllExitStepsDone(store)) return false;
  SetActive(s.exitDoor, false);
  SetActive(s.canvas, false);
  SetActive(s.winCanvas, true);
  SetActive(s.winCamera, true);
  // Both endings are spent: a chaser that reaches the player now must not start a catch.
  InventoryManager::gameover_dozara = true;
  InventoryManager::gameover_vudi = true;
  SetActive(s.player, false);
  SetActive(s.dozara, false);
  SetActive(s.vudi, false);
  if (s.winMusic) s.winMusic->Play();
  // The run is over: nothing is left to continue.
  store.DeleteAll();
  store.Save();
  return true;
}

}  // namespace game
