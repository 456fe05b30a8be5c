/*
 * Opens a coloured padlock for a player who carries its key. The click methods lead to Open, which
 * takes the colour's key, save key and twin from RowOf, tests the carried flag shared through
 * InventoryManager, then lets the padlock fall, uses up the key and marks the step. Start has to
 * run first, since it finds the inventory and the exit door that the later steps use. Only the
 * white lock goes on to the exit check.
 */
#include "game/interaction/lock.h"

#include "game/interaction/escape.h"
#include "game/interaction/inventory_manager.h"
#include "game/state/progress.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace game {

namespace {

struct LockRow {
  ItemKind key;
  const char* opened;
  bool hasTwin;
};

LockRow RowOf(Lock::Colour colour) {
  switch (colour) {
    case Lock::Colour::Green:
      return {ItemKind::GreenKey, keys::Opened_Green_Lock, true};
    case Lock::Colour::Red:
      return {ItemKind::RedKey, keys::Opened_Red_Lock, true};
    case Lock::Colour::Blue:
      return {ItemKind::BlueKey, keys::Opened_Blue_Lock, true};
    case Lock::Colour::Orange:
      return {ItemKind::OrangeKey, keys::Opened_Orange_Lock, false};
    case Lock::Colour::White:
      return {ItemKind::WhiteKey, keys::Opened_White_Lock, false};
  }
  // Reached only by a value outside the enum, which is then treated as green.
  return {ItemKind::GreenKey, keys::Opened_Green_Lock, true};
}

// A hanging padlock is held by nothing but its kinematic flag; letting go of it is the opening.
void LetFall(platform::GameObject* padlock) {
  if (!padlock) return;
  if (auto* body = padlock->GetComponent<platform::Rigidbody>()) {
    body->SetUseGravity(true);
    // Player's LockHanging test reads this same flag, so a fallen lock no longer counts as
    // hanging.
    body->SetKinematic(false);
  }
}

}  // namespace

void Lock::Start() {
  if (platform::GameObject* g = scene().Find("InventoryManager"))
    IM = g->GetComponent<InventoryManager>();
  ExitDoor = scene().Find("Exitdoor1");
}

void Lock::Click_Green_Lock() {
  Open(Colour::Green);
}
void Lock::Click_Red_Lock() {
  Open(Colour::Red);
}
void Lock::Click_Blue_Lock() {
  Open(Colour::Blue);
}
void Lock::Click_Orange_Lock() {
  Open(Colour::Orange);
}
void Lock::Click_White_Lock() {
  Open(Colour::White);
}

void Lock::Open(Colour colour) {
  const LockRow row = RowOf(colour);
  if (!InventoryManager::Carried(row.key)) return;
  LetFall(gameObject());
  if (auto* sound = gameObject()->GetComponent<platform::AudioSource>()) sound->Play();
  if (row.hasTwin) LetFall(RelatedLock);
  // The key is removed rather than dropped, so no copy is left in the scene.
  if (IM) IM->Remove(row.key);
  MarkDone(engine().prefs(), row.opened);
  // Comes after the mark so that the check can count this step.
  if (colour == Colour::White) Check_Exit_Door();
}

void Lock::Check_Exit_Door() {
  EscapeScene s;
  s.exitDoor = ExitDoor;
  s.canvas = _Canvas;
  s.winCanvas = WinCanvas;
  s.winCamera = WinCamera;
  s.player = _Player;
  s.dozara = _Dozara;
  s.vudi = _Vudi;
  s.winMusic = WinMusic;
  TryEscape(engine().prefs(), s);
}

}  // namespace game
