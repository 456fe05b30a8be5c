#include "game/interaction/inventory_manager.h"

#include "game/interaction/item_copy.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace game {

const InventoryManager::KindMembers& InventoryManager::MembersOf(ItemKind kind) {
  using IM = InventoryManager;
  static const std::array<KindMembers, kItemKindCount> members{{
#define CARNIVAL_ITEM_MEMBERS(Kind, Object, Hand, Carried, Pick, Drop, Remove, PickSound, ...) \
  {&IM::Object##_InventoryIcon,                                                                \
   &IM::Object##_Template,                                                                     \
   &IM::Object##_DropHand,                                                                     \
   &IM::Hand,                                                                                  \
   &IM::PickSound,                                                                             \
   &IM::Pick,                                                                                  \
   &IM::Drop,                                                                                  \
   &IM::Remove,                                                                                \
   &IM::Carried},
      CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_MEMBERS)
#undef CARNIVAL_ITEM_MEMBERS
  }};
  return members[static_cast<size_t>(kind)];
}

bool& InventoryManager::Carried(ItemKind kind) {
  return *MembersOf(kind).carried;
}

InventoryManager::KindObjects InventoryManager::ObjectsOf(ItemKind kind) const {
  const KindMembers& m = MembersOf(kind);
  return {this->*m.icon, this->*m.templ, this->*m.dropHand, this->*m.hand, this->*m.pickSound};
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

#define CARNIVAL_ITEM_OPERATIONS(Kind, Object, Hand, Carried, PickOp, DropOp, RemoveOp, ...) \
  void InventoryManager::PickOp() {                                                          \
    Pick(ItemKind::Kind);                                                                    \
  }                                                                                          \
  void InventoryManager::DropOp() {                                                          \
    Drop(ItemKind::Kind);                                                                    \
  }                                                                                          \
  void InventoryManager::RemoveOp() {                                                        \
    Remove(ItemKind::Kind);                                                                  \
  }
CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_OPERATIONS)
#undef CARNIVAL_ITEM_OPERATIONS

}  // namespace game
