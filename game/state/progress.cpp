/*
 * Answers whether every exit step is done, reading flags without writing any.
 */
#include "game/state/progress.h"

#include "game/state/save_keys.h"

namespace game {

bool AllExitStepsDone(const platform::PrefStore& store) {
  for (const char* key : keys::kExitSteps)
    if (!IsDone(store, key)) return false;
  return true;
}

}  // namespace game
