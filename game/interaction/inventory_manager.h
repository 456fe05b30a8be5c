#pragma once
// The level's inventory, on the scene object named "InventoryManager": the player carries one
// item at a time, drops copies at the avatar's feet (each drop saved at once), uses tools on the
// fixtures, runs the escape check and drops everything when a chaser catches him.
//
// The carried, door and game-over flags are class-level: they outlive the scene, and other
// components test and set them directly.
#include "game/state/item_catalogue.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/transform.h"

namespace game {

class InventoryManager : public platform::Behaviour<InventoryManager> {
 public:
  // ---- process-wide flags ----
  // The carried flags, one per kind (`has_green_key` ... `has_hammer`, named in the catalogue).
#define CARNIVAL_ITEM_CARRIED_FLAG(Kind, Object, Hand, Carried, ...) \
  static inline bool Carried = false;
  CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_CARRIED_FLAG)
#undef CARNIVAL_ITEM_CARRIED_FLAG
  static inline bool green_door_opened = false;
  static inline bool red_door_opened = false;
  static inline bool blue_door_opened = false;
  static inline bool orange_door_opened = false;
  static inline bool yellow_door_opened = false;
  static inline bool gameover_dozara = false;
  static inline bool gameover_vudi = false;

  // The carried flag of a kind.
  static bool& Carried(ItemKind kind);

  // ---- scene references: carrying ----
  platform::Transform* Tumbo = nullptr;
  platform::AudioSource* PickKeys = nullptr;
  platform::AudioSource* PickPlank = nullptr;
  platform::AudioSource* PickWrench = nullptr;

  // Per kind: its inventory icon, template, drop prompt and in-hand object
  // (`GreenKey_InventoryIcon`, `GreenKey_Template`, `GreenKey_DropHand`, `GreenKey_Hand` and so on,
  // named in the catalogue).
#define CARNIVAL_ITEM_OBJECT_FIELDS(Kind, Object, Hand, ...) \
  platform::GameObject* Object##_InventoryIcon = nullptr;    \
  platform::GameObject* Object##_Template = nullptr;         \
  platform::GameObject* Object##_DropHand = nullptr;         \
  platform::GameObject* Hand = nullptr;
  CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_OBJECT_FIELDS)
#undef CARNIVAL_ITEM_OBJECT_FIELDS

  // ---- scene references: fixtures ----
  platform::AudioSource* PlacePlank = nullptr;
  platform::GameObject* Plank_Placed = nullptr;
  platform::GameObject* Plank_transparent = nullptr;
  platform::AudioSource* RepairBoard = nullptr;
  std::shared_ptr<const platform::Material> GreenScreenMat;
  platform::Animator* CircusCars = nullptr;
  platform::GameObject *Circus_Board_Screen = nullptr, *Circus_Board_Bubble = nullptr,
                       *Circus_Board = nullptr;
  platform::GameObject *Escape_Board_Screen = nullptr, *Escape_Board_Bubble = nullptr,
                       *Escape_Board = nullptr;
  platform::AudioSource* WaterGun_Win = nullptr;
  platform::GameObject *Placed_WaterGun = nullptr, *WaterSplach = nullptr;
  platform::GameObject *Door_Code_ShowOff = nullptr, *Door_Code = nullptr;
  platform::GameObject *WaterGun_Bubble = nullptr, *WaterGun_Detector = nullptr;
  platform::AudioSource* DoorCodeOpen = nullptr;
  platform::GameObject* DoorCode_Text = nullptr;
  platform::GameObject* CodeBoard = nullptr;
  platform::AudioSource* Mallet_Win = nullptr;
  platform::GameObject* Mallet_Bubble = nullptr;
  platform::GameObject *Mallet_Hitpart_Blue = nullptr, *Mallet_Light = nullptr;
  platform::GameObject* Placed_Mallet = nullptr;
  platform::GameObject *FakeHammer = nullptr, *_Hammer = nullptr;
  platform::GameObject* Mallet_Receiver = nullptr;
  platform::AudioSource* HammerSound = nullptr;
  platform::GameObject *Hammer_Plank_Up = nullptr, *Hammer_Plank_Down = nullptr;
  platform::GameObject* _Gmanager = nullptr;
  platform::GameObject* ExitDoor = nullptr;
  platform::GameObject* _Canvas = nullptr;
  platform::GameObject* WinCanvas = nullptr;
  platform::GameObject* WinCamera = nullptr;
  platform::GameObject *_Dozara = nullptr, *_Vudi = nullptr;
  platform::AudioSource* WinMusic = nullptr;

  void Awake() override;

  // ---- pick, drop, remove: one family per kind ----
  // `Greenkey_Pick`, `Greenkey_Drop`, `RemoveGreenKey` and so on, named in the catalogue.
#define CARNIVAL_ITEM_OPERATIONS(Kind, Object, Hand, Carried, Pick, Drop, Remove, ...) \
  void Pick();                                                                         \
  void Drop();                                                                         \
  void Remove();
  CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_OPERATIONS)
#undef CARNIVAL_ITEM_OPERATIONS

  // The family, driven by kind.
  void Pick(ItemKind kind);
  void Drop(ItemKind kind);
  void Remove(ItemKind kind);

  // ---- fixtures ----
  void Place_Plank();
  void Place_Wrench_Circus();
  void Place_Wrench_Escape();
  void Place_WaterGun();
  void Place_Code();
  void Place_Mallet();
  void Place_Hammer_Up();
  void Place_Hammer_Down();
  void Check_Exit_Door();
  void DropEverything();

  // The per-kind interface objects of one kind.
  struct KindObjects {
    platform::GameObject* icon;
    platform::GameObject* templ;
    platform::GameObject* dropHand;
    platform::GameObject* hand;
    platform::AudioSource* pickSound;
  };
  KindObjects ObjectsOf(ItemKind kind) const;

  // The per-kind members themselves, for what wires or drives the inventory by kind (its
  // builder, say): expanded from the catalogue, so a kind's fields and operations come as one.
  struct KindMembers {
    platform::GameObject* InventoryManager::*icon;
    platform::GameObject* InventoryManager::*templ;
    platform::GameObject* InventoryManager::*dropHand;
    platform::GameObject* InventoryManager::*hand;
    platform::AudioSource* InventoryManager::*pickSound;
    void (InventoryManager::*pick)();
    void (InventoryManager::*drop)();
    void (InventoryManager::*remove)();
    bool* carried;
  };
  static const KindMembers& MembersOf(ItemKind kind);
};

}  // namespace game
