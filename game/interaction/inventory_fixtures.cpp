// The fixtures: each tool used on its spot changes the scene, is saved at once, and the steps on
// the way out run the escape check. A use without its item does nothing at all.
#include "game/interaction/escape.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/level_pause.h"
#include "game/state/progress.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace game {

namespace {

// An unset source is skipped in silence, so a fixture still changes the scene and saves its step
// without the sound.
void Play(platform::AudioSource* source) {
  if (source) source->Play();
}

void Fire(platform::GameObject* g, const char* trigger) {
  if (!g) return;
  if (auto* animator = g->GetComponent<platform::Animator>()) animator->SetTrigger(trigger);
}

// The object itself stays active, so it remains in the scene while its collider is out of use.
void ColliderOff(platform::GameObject* g) {
  if (!g) return;
  if (auto* collider = g->GetComponent<platform::Collider>()) collider->SetEnabled(false);
}

void GreenScreen(platform::GameObject* screen,
                 const std::shared_ptr<const platform::Material>& material) {
  if (!screen) return;
  if (auto* renderer = screen->GetComponent<platform::MeshRenderer>())
    renderer->material = material;
}

// The big steps earn the player a breather: the pause panel, and an advert behind it.
void PauseAndAdvert(platform::GameObject* gmanagerObject, platform::Engine& engine) {
  // The pause depends on finding a LevelPause component; the advert below is asked for either way.
  if (gmanagerObject)
    if (auto* level = gmanagerObject->GetComponent<LevelPause>()) level->PauseGame();
  engine.adverts().ShowInterstitial();
}

}  // namespace

void InventoryManager::Place_Plank() {
  if (!has_plank) return;
  Play(PlacePlank);
  // Removing clears the carried flag and hides the hand object without leaving a copy as a drop
  // would, so a second call stops at the test above.
  RemovePlank();
  SetActive(Plank_Placed, true);
  SetActive(Plank_transparent, false);
  MarkDone(engine().prefs(), keys::Placed_Plank);
  PauseAndAdvert(_Gmanager, engine());
}

void InventoryManager::Place_Wrench_Circus() {
  // The wrench is tested but not used up, so one wrench can repair both boards.
  if (!has_wrench) return;
  Play(RepairBoard);
  GreenScreen(Circus_Board_Screen, GreenScreenMat);
  MarkDone(engine().prefs(), keys::CircusScreenBoardRepaired);
  if (CircusCars) CircusCars->SetTrigger("go");
  SetActive(Circus_Board_Bubble, false);
  SetActive(Circus_Board, false);
  PauseAndAdvert(_Gmanager, engine());
}

void InventoryManager::Place_Wrench_Escape() {
  if (!has_wrench) return;
  Play(RepairBoard);
  GreenScreen(Escape_Board_Screen, GreenScreenMat);
  MarkDone(engine().prefs(), keys::EscapeScreenBoardRepaired);
  SetActive(Escape_Board_Bubble, false);
  SetActive(Escape_Board, false);
  // The repair is marked before the check, which is handed that same store, so this step can count
  // as the last one needed.
  Check_Exit_Door();
}

void InventoryManager::Place_WaterGun() {
  if (!has_watergun) return;
  Play(WaterGun_Win);
  SetActive(Placed_WaterGun, true);
  SetActive(WaterSplach, true);
  SetActive(Door_Code, true);
  // Door_Code takes the place of Door_Code_ShowOff; this step ends with neither a pause nor an
  // exit check.
  SetActive(Door_Code_ShowOff, false);
  MarkDone(engine().prefs(), keys::WaterGunPlaced);
  SetActive(WaterGun_Bubble, false);
  SetActive(WaterGun_Detector, false);
  RemoveWaterGun();
}

void InventoryManager::Place_Code() {
  if (!has_code) return;
  Play(DoorCodeOpen);
  if (DoorCode_Text)
    if (auto* text = DoorCode_Text->GetComponent<platform::TextMesh>()) text->text = "OPEN";
  Fire(DoorCode_Text, "go");
  MarkDone(engine().prefs(), keys::CodePlaced);
  RemoveCode();
  ColliderOff(CodeBoard);
  Check_Exit_Door();
}

void InventoryManager::Place_Mallet() {
  if (!has_mallet) return;
  MarkDone(engine().prefs(), keys::Placed_Mallet);
  SetActive(Mallet_Bubble, false);
  Play(Mallet_Win);
  Fire(Mallet_Hitpart_Blue, "go");
  Fire(Mallet_Light, "go");
  // FakeHammer gives way to _Hammer, so using the mallet is what switches the hammer object on.
  SetActive(FakeHammer, false);
  SetActive(_Hammer, true);
  SetActive(Placed_Mallet, true);
  ColliderOff(Mallet_Receiver);
  RemoveMallet();
  PauseAndAdvert(_Gmanager, engine());
}

// The hammer stays in hand after the blow. Each plank has its own save key and both steps run the
// exit check, so the two can be broken in either order.
void InventoryManager::Place_Hammer_Up() {
  if (!has_hammer) return;
  Play(HammerSound);
  MarkDone(engine().prefs(), keys::HammerPlank_up_Destroyed);
  SetActive(Hammer_Plank_Up, false);
  Check_Exit_Door();
}

void InventoryManager::Place_Hammer_Down() {
  if (!has_hammer) return;
  Play(HammerSound);
  MarkDone(engine().prefs(), keys::HammerPlank_down_Destroyed);
  SetActive(Hammer_Plank_Down, false);
  Check_Exit_Door();
}

// Passes on the store and this object's scene references only; the carried flags play no part in
// the escape check.
void InventoryManager::Check_Exit_Door() {
  EscapeScene s;
  s.exitDoor = ExitDoor;
  s.canvas = _Canvas;
  s.winCanvas = WinCanvas;
  s.winCamera = WinCamera;
  s.dozara = _Dozara;
  s.vudi = _Vudi;
  s.winMusic = WinMusic;
  TryEscape(engine().prefs(), s);
}

// Pick leaves at most one kind carried, but the flags are public, so every kind is tried. Drop
// clears the flag through Remove, and a second call finds nothing left to drop.
void InventoryManager::DropEverything() {
  for (const ItemInfo& item : kItems)
    if (Carried(item.kind)) Drop(item.kind);
}

}  // namespace game
