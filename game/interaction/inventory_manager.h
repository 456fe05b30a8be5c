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

class Gmanager;

class InventoryManager : public platform::Behaviour<InventoryManager> {
 public:
  // ---- process-wide flags ----
  static inline bool has_green_key = false;
  static inline bool has_red_key = false;
  static inline bool has_blue_key = false;
  static inline bool has_orange_key = false;
  static inline bool has_plank = false;
  static inline bool has_wrench = false;
  static inline bool has_watergun = false;
  static inline bool has_code = false;
  static inline bool has_white_key = false;
  static inline bool has_yellow_key = false;
  static inline bool has_mallet = false;
  static inline bool has_hammer = false;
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

  platform::GameObject *GreenKey_InventoryIcon = nullptr, *GreenKey_Template = nullptr,
                       *GreenKey_DropHand = nullptr, *GreenKey_Hand = nullptr;
  platform::GameObject *RedKey_InventoryIcon = nullptr, *RedKey_Template = nullptr,
                       *RedKey_DropHand = nullptr, *RedKey_Hand = nullptr;
  platform::GameObject *BlueKey_InventoryIcon = nullptr, *BlueKey_Template = nullptr,
                       *BlueKey_DropHand = nullptr, *BlueKey_Hand = nullptr;
  platform::GameObject *OrangeKey_InventoryIcon = nullptr, *OrangeKey_Template = nullptr,
                       *OrangeKey_DropHand = nullptr, *OrangeKey_Hand = nullptr;
  platform::GameObject *Plank_InventoryIcon = nullptr, *Plank_Template = nullptr,
                       *Plank_DropHand = nullptr, *Plank_Hand = nullptr;
  platform::GameObject *Wrench_InventoryIcon = nullptr, *Wrench_Template = nullptr,
                       *Wrench_DropHand = nullptr, *Wrench_Hand = nullptr;
  platform::GameObject *WaterGun_InventoryIcon = nullptr, *WaterGun_Template = nullptr,
                       *WaterGun_DropHand = nullptr, *WaterGun_Hand = nullptr;
  platform::GameObject *Code_InventoryIcon = nullptr, *Code_Template = nullptr,
                       *Code_DropHand = nullptr, *Keycode_Hand = nullptr;
  platform::GameObject *WhiteKey_InventoryIcon = nullptr, *WhiteKey_Template = nullptr,
                       *WhiteKey_DropHand = nullptr, *WhiteKey_Hand = nullptr;
  platform::GameObject *YellowKey_InventoryIcon = nullptr, *YellowKey_Template = nullptr,
                       *YellowKey_DropHand = nullptr, *YellowKey_Hand = nullptr;
  platform::GameObject *Mallet_InventoryIcon = nullptr, *Mallet_Template = nullptr,
                       *Mallet_DropHand = nullptr, *Mallet_Hand = nullptr;
  platform::GameObject *Hammer_InventoryIcon = nullptr, *Hammer_Template = nullptr,
                       *Hammer_DropHand = nullptr, *Hammer_Hand = nullptr;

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
  void Greenkey_Pick();
  void Greenkey_Drop();
  void RemoveGreenKey();
  void Redkey_Pick();
  void Redkey_Drop();
  void RemoveRedKey();
  void Bluekey_Pick();
  void Bluekey_Drop();
  void RemoveBlueKey();
  void Orangekey_Pick();
  void Orangekey_Drop();
  void RemoveOrangeKey();
  void Plank_Pick();
  void Plank_Drop();
  void RemovePlank();
  void Wrench_Pick();
  void Wrench_Drop();
  void RemoveWrench();
  void WaterGun_Pick();
  void WaterGun_Drop();
  void RemoveWaterGun();
  void Code_Pick();
  void Code_Drop();
  void RemoveCode();
  void Whitekey_Pick();
  void Whitekey_Drop();
  void RemoveWhiteKey();
  void Yellowkey_Pick();
  void Yellowkey_Drop();
  void RemoveYellowKey();
  void Mallet_Pick();
  void Mallet_Drop();
  void RemoveMallet();
  void Hammer_Pick();
  void Hammer_Drop();
  void RemoveHammer();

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
};

}  // namespace game
