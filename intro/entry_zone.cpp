/*
 * Turns repeated stay reports into one event, using a flag that nothing here resets.
 */
#include "intro/entry_zone.h"

#include "platform/game_object.h"

namespace intro {

void EntryZone::OnTriggerStay(platform::GameObject& other) {
  if (fired) return;
  if (!tagFilter.empty() && !other.CompareTag(tagFilter)) return;
  fired = true;
  onFirstEntry.Invoke();
}

}  // namespace intro
