#include "game/interaction/inventory_manager.h"

#include "game/interaction/item_copy.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace game {

namespace {

void SetActive(platform::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

}  // namespace

bool& InventoryManager::Carried(ItemKind kind) {
  switch (kind) {
    case ItemKind::GreenKey:
      return has_green_key;
    case ItemKind::RedKey:
      return has_red_key;
    case ItemKind::BlueKey:
      return has_blue_key;
    case ItemKind::OrangeKey:
      return has_orange_key;
    case ItemKind::Plank:
      return has_plank;
    case ItemKind::Wrench:
      return has_wrench;
    case ItemKind::WaterGun:
      return has_watergun;
    case ItemKind::Code:
      return has_code;
    case ItemKind::WhiteKey:
      return has_white_key;
    case ItemKind::YellowKey:
      return has_yellow_key;
    case ItemKind::Mallet:
      return has_mallet;
    case ItemKind::Hammer:
      return has_hammer;
  }
  return has_green_key;  // unreachable: every kind is listed above
}

InventoryManager::KindObjects InventoryManager::ObjectsOf(ItemKind kind) const {
  switch (kind) {
    case ItemKind::GreenKey:
      return {GreenKey_InventoryIcon, GreenKey_Template, GreenKey_DropHand, GreenKey_Hand,
              PickKeys};
    case ItemKind::RedKey:
      return {RedKey_InventoryIcon, RedKey_Template, RedKey_DropHand, RedKey_Hand, PickKeys};
    case ItemKind::BlueKey:
      return {BlueKey_InventoryIcon, BlueKey_Template, BlueKey_DropHand, BlueKey_Hand, PickKeys};
    case ItemKind::OrangeKey:
      return {OrangeKey_InventoryIcon, OrangeKey_Template, OrangeKey_DropHand, OrangeKey_Hand,
              PickKeys};
    case ItemKind::Plank:
      return {Plank_InventoryIcon, Plank_Template, Plank_DropHand, Plank_Hand, PickPlank};
    case ItemKind::Wrench:
      return {Wrench_InventoryIcon, Wrench_Template, Wrench_DropHand, Wrench_Hand, PickWrench};
    case ItemKind::WaterGun:
      return {WaterGun_InventoryIcon, WaterGun_Template, WaterGun_DropHand, WaterGun_Hand,
              PickWrench};
    case ItemKind::Code:
      return {Code_InventoryIcon, Code_Template, Code_DropHand, Keycode_Hand, PickWrench};
    case ItemKind::WhiteKey:
      return {WhiteKey_InventoryIcon, WhiteKey_Template, WhiteKey_DropHand, WhiteKey_Hand,
              PickKeys};
    case ItemKind::YellowKey:
      return {YellowKey_InventoryIcon, YellowKey_Template, YellowKey_DropHand, YellowKey_Hand,
              PickKeys};
    case ItemKind::Mallet:
      return {Mallet_InventoryIcon, Mallet_Template, Mallet_DropHand, Mallet_Hand, PickPlank};
    case ItemKind::Hammer:
      return {Hammer_InventoryIcon, Hammer_Template, Hammer_DropHand, Hammer_Hand, PickWrench};
  }
  return {};
}

void InventoryManager::Awake() {
  gameover_dozara = false;
  gameover_vudi = false;
  // A level entered again in the same run starts from the store alone. A carried flag left over
  // from the last visit has no item in hand (its next pick would drop a phantom copy), and a
  // door flag left over hides the prompt of a door that was rebuilt closed. The restore sets the
  // door flags again from the store once the scene starts.
  for (const ItemInfo& item : kItems) Carried(item.kind) = false;
  green_door_opened = false;
  red_door_opened = false;
  blue_door_opened = false;
  orange_door_opened = false;
  yellow_door_opened = false;
}

void InventoryManager::Pick(ItemKind kind) {
  // The scene only offers a pick while an item of the kind is in focus; if none is left active
  // (the prompt outlived its target by a frame), nothing changes: dropping the carried item for
  // nothing would lose it from the player's hands.
  platform::GameObject* target = scene().FindWithTag(Info(kind).tag);
  if (!target) return;

  for (const ItemInfo& other : kItems)
    if (other.kind != kind && Carried(other.kind)) Drop(other.kind);

  KindObjects o = ObjectsOf(kind);
  Carried(kind) = true;
  SetActive(o.icon, true);
  target->SetActive(false);
  SetActive(o.dropHand, true);
  if (o.pickSound) o.pickSound->Play();
  SetActive(o.hand, true);
}

void InventoryManager::Drop(ItemKind kind) {
  Remove(kind);
  KindObjects o = ObjectsOf(kind);
  if (o.templ && Tumbo) PlaceItemCopy(*o.templ, Tumbo->position());
  const ItemInfo& info = Info(kind);
  platform::PrefStore& prefs = engine().prefs();
  // Read once per axis, as the stored game expects x, y, z written in that order.
  prefs.SetFloat(info.keyX, Tumbo ? Tumbo->position().x : 0.0f);
  prefs.SetFloat(info.keyY, Tumbo ? Tumbo->position().y : 0.0f);
  prefs.SetFloat(info.keyZ, Tumbo ? Tumbo->position().z : 0.0f);
  prefs.Save();
}

void InventoryManager::Remove(ItemKind kind) {
  Carried(kind) = false;
  KindObjects o = ObjectsOf(kind);
  SetActive(o.icon, false);
  SetActive(o.dropHand, false);
  SetActive(o.hand, false);
}

// clang-format off
void InventoryManager::Greenkey_Pick() { Pick(ItemKind::GreenKey); }
void InventoryManager::Greenkey_Drop() { Drop(ItemKind::GreenKey); }
void InventoryManager::RemoveGreenKey() { Remove(ItemKind::GreenKey); }
void InventoryManager::Redkey_Pick() { Pick(ItemKind::RedKey); }
void InventoryManager::Redkey_Drop() { Drop(ItemKind::RedKey); }
void InventoryManager::RemoveRedKey() { Remove(ItemKind::RedKey); }
void InventoryManager::Bluekey_Pick() { Pick(ItemKind::BlueKey); }
void InventoryManager::Bluekey_Drop() { Drop(ItemKind::BlueKey); }
void InventoryManager::RemoveBlueKey() { Remove(ItemKind::BlueKey); }
void InventoryManager::Orangekey_Pick() { Pick(ItemKind::OrangeKey); }
void InventoryManager::Orangekey_Drop() { Drop(ItemKind::OrangeKey); }
void InventoryManager::RemoveOrangeKey() { Remove(ItemKind::OrangeKey); }
void InventoryManager::Plank_Pick() { Pick(ItemKind::Plank); }
void InventoryManager::Plank_Drop() { Drop(ItemKind::Plank); }
void InventoryManager::RemovePlank() { Remove(ItemKind::Plank); }
void InventoryManager::Wrench_Pick() { Pick(ItemKind::Wrench); }
void InventoryManager::Wrench_Drop() { Drop(ItemKind::Wrench); }
void InventoryManager::RemoveWrench() { Remove(ItemKind::Wrench); }
void InventoryManager::WaterGun_Pick() { Pick(ItemKind::WaterGun); }
void InventoryManager::WaterGun_Drop() { Drop(ItemKind::WaterGun); }
void InventoryManager::RemoveWaterGun() { Remove(ItemKind::WaterGun); }
void InventoryManager::Code_Pick() { Pick(ItemKind::Code); }
void InventoryManager::Code_Drop() { Drop(ItemKind::Code); }
void InventoryManager::RemoveCode() { Remove(ItemKind::Code); }
void InventoryManager::Whitekey_Pick() { Pick(ItemKind::WhiteKey); }
void InventoryManager::Whitekey_Drop() { Drop(ItemKind::WhiteKey); }
void InventoryManager::RemoveWhiteKey() { Remove(ItemKind::WhiteKey); }
void InventoryManager::Yellowkey_Pick() { Pick(ItemKind::YellowKey); }
void InventoryManager::Yellowkey_Drop() { Drop(ItemKind::YellowKey); }
void InventoryManager::RemoveYellowKey() { Remove(ItemKind::YellowKey); }
void InventoryManager::Mallet_Pick() { Pick(ItemKind::Mallet); }
void InventoryManager::Mallet_Drop() { Drop(ItemKind::Mallet); }
void InventoryManager::RemoveMallet() { Remove(ItemKind::Mallet); }
void InventoryManager::Hammer_Pick() { Pick(ItemKind::Hammer); }
void InventoryManager::Hammer_Drop() { Drop(ItemKind::Hammer); }
void InventoryManager::RemoveHammer() { Remove(ItemKind::Hammer); }
// clang-format on

}  // namespace game
