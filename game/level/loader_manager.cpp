/*
 * Replays saved progress onto a newly loaded scene. The Load steps look up progress keys and put
 * the scene's objects straight into their finished state, without the actions that led there. The
 * Position steps then share one routine, driven by the item table, that swaps a dropped but still
 * usable item for a copy of its template. The steps pass nothing to each other directly: they meet
 * in the scene objects they switch on and off, while the door flags go out through
 * InventoryManager.
 */
#include "game/level/loader_manager.h"

#include "game/interaction/inventory_manager.h"
#include "game/state/progress.h"
#include "game/state/save_keys.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace game {

namespace {

// The four helpers here skip a null object or a missing component, so one gap in the scene does
// not stop the rest of the restore.
void AnimatorOff(platform::GameObject* g) {
  if (!g) return;
  if (auto* animator = g->GetComponent<platform::Animator>()) animator->SetEnabled(false);
}

void ColliderOff(platform::GameObject* g) {
  if (!g) return;
  if (auto* collider = g->GetComponent<platform::Collider>()) collider->SetEnabled(false);
}

void SetMaterial(platform::GameObject* g,
                 const std::shared_ptr<const platform::Material>& material) {
  if (!g) return;
  if (auto* renderer = g->GetComponent<platform::MeshRenderer>()) renderer->material = material;
}

// A fallen padlock is simply one the physics holds no more; the door reads it as open.
void Fallen(platform::GameObject* padlock) {
  if (!padlock) return;
  if (auto* body = padlock->GetComponent<platform::Rigidbody>()) {
    // Both switches are needed: gravity does not move a kinematic body, and a body freed without
    // gravity would hang where it is.
    body->SetUseGravity(true);
    body->SetKinematic(false);
  }
}

}  // namespace

bool LoaderManager::Done(const char* key) const {
  return IsDone(engine().prefs(), key);
}

// Fixtures and barriers come first, positions last: the striker's step brings the reward hammer
// out, and the hammer's position step hides it again if the hammer was dropped elsewhere; the
// water gun's step shows the code note before the code's own steps look at it.
void LoaderManager::Start() {
  LoadCircusBoardScreen();
  LoadEscapeBoardScreen();
  LoadPlank();
  LoadWaterGun();
  LoadCode();
  LoadLocks();
  LoadDoors();
  LoadMallet();
  Load_Hammer_Plank_Up();
  Load_Hammer_Plank_Down();
  PositionKeys();
  PositionPlank();
  PositionWrench();
  PositionWaterGun();
  PositionCode();
  PositionMallet();
  PositionHammer();
}

void LoaderManager::LoadCircusBoardScreen() {
  if (!Done(keys::CircusScreenBoardRepaired)) return;
  SetActive(CircusBoard, false);
  SetMaterial(CircusBoardScreen, BoardGreenMat);
  SetActive(CircusBoardBubble, false);
  // The live repair plays the cars' drive; a restored level puts them where the drive ends.
  AnimatorOff(CircusCars);
  // Set after the animator is off, since a running one could write its own position over this.
  if (CircusCars) CircusCars->transform()->SetLocalPosition({-26.82f, 9.33f, 32.24f});
}

void LoaderManager::LoadEscapeBoardScreen() {
  if (!Done(keys::EscapeScreenBoardRepaired)) return;
  SetActive(EscapeBoard, false);
  SetMaterial(EscapeBoardScreen, BoardGreenMat);
  SetActive(EscapeBoardBubble, false);
}

void LoaderManager::LoadPlank() {
  if (!Done(keys::Placed_Plank)) return;
  SetActive(Transparent_Plank, false);
  SetActive(Plank, false);
  SetActive(PlacedPlank, true);
}

void LoaderManager::LoadWaterGun() {
  if (!Done(keys::WaterGunPlaced)) return;
  SetActive(WaterGun, false);
  SetActive(Show_Off_Code, false);
  SetActive(WaterGun_Bubble, false);
  SetActive(WaterGun_Stand_Detector, false);
  SetActive(PlacedWaterGun, true);
  SetActive(DoorCode, true);
}

void LoaderManager::LoadCode() {
  if (!Done(keys::CodePlaced)) return;
  SetActive(Code, false);
  AnimatorOff(Code_Txt);
  if (Code_Txt)
    if (auto* text = Code_Txt->GetComponent<platform::TextMesh>()) text->text = "OPEN";
  // With the collider off the focus ray passes through the detector, so it draws no prompt.
  ColliderOff(Code_Detector);
}

void LoaderManager::LoadLocks() {
  struct Row {
    const char* key;
    platform::GameObject* first;
    platform::GameObject* second;
    platform::GameObject* usedKey;
  };
  // Orange and white have a single padlock, so their second slot is null and Fallen skips it.
  // Yellow has no row because its lock is part of the door, which LoadDoors restores.
  const Row rows[] = {
      {keys::Opened_Green_Lock, GreenLock1, GreenLock2, GreenKey},
      {keys::Opened_Red_Lock, RedLock1, RedLock2, RedKey},
      {keys::Opened_Blue_Lock, BlueLock1, BlueLock2, BlueKey},
      {keys::Opened_Orange_Lock, OrangeLock, nullptr, OrangeKey},
      {keys::Opened_White_Lock, WhiteLock, nullptr, WhiteKey},
  };
  for (const Row& row : rows) {
    if (!Done(row.key)) continue;
    Fallen(row.first);
    Fallen(row.second);
    // The key was spent on this lock. Position comes to the same result through usedUpBy, so no
    // copy of it returns later.
    SetActive(row.usedKey, false);
  }
}

void LoaderManager::LoadDoors() {
  struct Row {
    const char* key;
    platform::GameObject* objects[3];
    bool* opened;
  };
  // The third slot takes whatever else goes with the door: a third object for green, the key for
  // yellow, which is spent on the door itself. Empty slots reach SetActive as null, so it has to
  // accept that.
  const Row rows[] = {
      {keys::Opened_Green_Door,
       {GreenDoor1, GreenDoor2, GreenDoor3},
       &InventoryManager::green_door_opened},
      {keys::Opened_Red_Door, {RedDoor1, RedDoor2, nullptr}, &InventoryManager::red_door_opened},
      {keys::Opened_Blue_Door,
       {BlueDoor1, BlueDoor2, nullptr},
       &InventoryManager::blue_door_opened},
      {keys::Opened_Orange_Door,
       {OrangeDoor1, OrangeDoor2, nullptr},
       &InventoryManager::orange_door_opened},
      {keys::Opened_Yellow_Door,
       {YellowDoor1, YellowDoor2, YellowKey},
       &InventoryManager::yellow_door_opened},
  };
  for (const Row& row : rows) {
    // The open flags outlive the scene; a level begun after a wipe in the same run must not
    // inherit the doors of the last one, or their prompts would never show.
    *row.opened = false;
    // The reset above must come before this test. With only the red door saved, green is set to
    // false and skipped, while red goes to false, has its two objects hidden and ends as true.
    if (!Done(row.key)) continue;
    for (platform::GameObject* g : row.objects) SetActive(g, false);
    *row.opened = true;
  }
}

void LoaderManager::LoadMallet() {
  if (!Done(keys::Placed_Mallet)) return;
  SetActive(Mallet_Bubble, false);
  SetActive(Mallet, false);
  SetActive(PlacedMallet, true);
  SetActive(FakeHammer, false);
  AnimatorOff(Mallet_Hitpart_Blue);
  if (Mallet_Hitpart_Blue) Mallet_Hitpart_Blue->transform()->SetLocalPosition({0.0f, 2.12f, 0.0f});
  AnimatorOff(Mallet_Lights);
  if (Mallet_Light1) Mallet_Light1->material = RedLight;
  if (Mallet_Light2) Mallet_Light2->material = RedLight;
  ColliderOff(Mallet_Receiver);
  SetActive(Hammer, true);
}

// The two hammer planks have separate keys, so one can be gone while the other still stands.
void LoaderManager::Load_Hammer_Plank_Up() {
  if (Done(keys::HammerPlank_up_Destroyed)) SetActive(HammerPlank_up, false);
}

void LoaderManager::Load_Hammer_Plank_Down() {
  if (Done(keys::HammerPlank_down_Destroyed)) SetActive(HammerPlank_down, false);
}

// The order within the keys is free, as each call touches only its own object and template.
void LoaderManager::PositionKeys() {
  PositionGreenKey();
  PositionRedKey();
  PositionBlueKey();
  PositionOrangeKey();
  PositionWhiteKey();
  PositionYellowKey();
}

void LoaderManager::PositionGreenKey() {
  Position(ItemKind::GreenKey, GreenKey, GreenKey_Template);
}
void LoaderManager::PositionRedKey() {
  Position(ItemKind::RedKey, RedKey, RedKey_Template);
}
void LoaderManager::PositionBlueKey() {
  Position(ItemKind::BlueKey, BlueKey, BlueKey_Template);
}
void LoaderManager::PositionOrangeKey() {
  Position(ItemKind::OrangeKey, OrangeKey, OrangeKey_Template);
}
void LoaderManager::PositionWhiteKey() {
  Position(ItemKind::WhiteKey, WhiteKey, WhiteKey_Template);
}
void LoaderManager::PositionYellowKey() {
  Position(ItemKind::YellowKey, YellowKey, YellowKey_Template);
}
void LoaderManager::PositionPlank() {
  Position(ItemKind::Plank, Plank, Plank_Template);
}
// The wrench has no usedUpBy key, so a saved drop position is enough to bring it back.
void LoaderManager::PositionWrench() {
  Position(ItemKind::Wrench, Wrench, Wrench_Template);
}
void LoaderManager::PositionWaterGun() {
  Position(ItemKind::WaterGun, WaterGun, WaterGun_Template);
}
void LoaderManager::PositionCode() {
  Position(ItemKind::Code, Code, Code_Template);
}
void LoaderManager::PositionMallet() {
  Position(ItemKind::Mallet, Mallet, Mallet_Template);
}
void LoaderManager::PositionHammer() {
  Position(ItemKind::Hammer, Hammer, Hammer_Template);
}

void LoaderManager::Position(ItemKind kind, platform::GameObject* own,
                             platform::GameObject* templ) {
  const ItemInfo& item = Info(kind);
  platform::PrefStore& store = engine().prefs();
  // The x key alone tells whether a drop was saved, so the three coordinates must be stored
  // together. Without it the scene's own object stays as the Load steps left it. With 3, 0 and 5
  // stored for the green key and its lock still shut, the own key is hidden and an unrotated copy
  // stands at (3, 0, 5).
  if (!store.HasKey(item.keyX)) return;
  // A used-up item stays used up, wherever it was last dropped.
  if (item.usedUpBy && IsDone(store, item.usedUpBy)) return;
  const platform::Vec3 at{store.GetFloat(item.keyX), store.GetFloat(item.keyY),
                          store.GetFloat(item.keyZ)};
  SetActive(own, false);
  if (!templ) return;
  platform::GameObject* copy = scene().Instantiate(*templ, at, platform::Quat::Identity());
  // Switched on explicitly, so the copy shows even if its template is kept inactive.
  copy->SetActive(true);
}

}  // namespace game
