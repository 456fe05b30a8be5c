/*
 * Carries out a tap on a coloured door. Four public entry points pass their colour to one shared
 * routine, which looks up that colour's row for the flag, save key and two behaviours. The
 * padlock's body then decides between a rattle that changes no progress and an opening that is
 * recorded. Start must run first, since it finds the sound source and the parent's animator.
 */
#include "game/interaction/door.h"

#include "game/interaction/door_piece.h"
#include "game/interaction/inventory_manager.h"
#include "game/state/progress.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"

namespace game {

namespace {

struct DoorRow {
  bool* opened;
  const char* key;
  bool rattlesBoth;      // the orange door has a single animator worth shaking
  bool pausesAfterward;  // only the first door is opened without a breather
};

DoorRow RowOf(Door::Colour colour) {
  switch (colour) {
    case Door::Colour::Green:
      return {&InventoryManager::green_door_opened, keys::Opened_Green_Door, true, false};
    case Door::Colour::Red:
      return {&InventoryManager::red_door_opened, keys::Opened_Red_Door, true, true};
    case Door::Colour::Blue:
      return {&InventoryManager::blue_door_opened, keys::Opened_Blue_Door, true, true};
    case Door::Colour::Orange:
      return {&InventoryManager::orange_door_opened, keys::Opened_Orange_Door, false, true};
  }
  // Reached by a value outside the four colours, which is then treated as green.
  return {&InventoryManager::green_door_opened, keys::Opened_Green_Door, true, false};
}

}  // namespace

void Door::Start() {
  audio = gameObject()->GetComponent<platform::AudioSource>();
  anim = gameObject()->GetComponentInParent<platform::Animator>();
}

void Door::OpenDoor() {
  Open(Colour::Green);
}
void Door::Open_RED_Door() {
  Open(Colour::Red);
}
void Door::Open_BLUE_Door() {
  Open(Colour::Blue);
}
void Door::Open_ORANGE_Door() {
  Open(Colour::Orange);
}

void Door::Open(Colour colour) {
  const DoorRow row = RowOf(colour);
  // A door with no Lock assigned skips this branch and opens on the first tap.
  if (Lock && Lock->isKinematic()) {
    if (audio && locked_Sfx) audio->PlayOneShot(locked_Sfx);
    if (anim) anim->SetTrigger("locked");
    if (row.rattlesBoth && anim2) anim2->SetTrigger("locked");
    return;
  }
  if (audio && open_Sfx) audio->PlayOneShot(open_Sfx);
  for (platform::GameObject* piece : doors)
    if (piece) OpenPiece(*piece);
  *row.opened = true;
  // Flag and save key are both set before the pause and advert below, so progress is already
  // marked when those begin.
  MarkDone(engine().prefs(), row.key);
  if (row.pausesAfterward) {
    if (_Gmanager) _Gmanager->PauseGame();
    engine().adverts().ShowInterstitial();
  }
}

}  // namespace game
