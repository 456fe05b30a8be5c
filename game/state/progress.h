#pragma once
// Reading progress flags: a flag counts as done only when it holds exactly 1; missing, 0 or any
// other number means not done.
#include "platform/prefs.h"

namespace game {

inline bool IsDone(const platform::PrefStore& store, const char* key) {
  return store.GetInt(key) == 1;
}

// Writes a progress flag and saves at once, so the step survives a crash right after it.
inline void MarkDone(platform::PrefStore& store, const char* key) {
  store.SetInt(key, 1);
  store.Save();
}

// The escape check's condition: the five exit steps, read in their fixed order, stopping at the
// first one not done.
bool AllExitStepsDone(const platform::PrefStore& store);

}  // namespace game
