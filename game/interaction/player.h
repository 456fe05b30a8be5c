#pragma once
// The focus ray: once per frame it looks through the centre of the screen, names the item in
// focus, switches the centre-point marker and shows exactly the prompts that apply to what it
// sees. The prompts themselves are bound in the scene; this only shows and hides them.
#include <array>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace game {

class Player : public platform::Behaviour<Player> {
 public:
  platform::Text* name = nullptr;
  float interactDistance = 4.0f;
  // Layers the ray passes through (the avatar's own body, say); it is cast against the rest.
  platform::LayerMask layerMask = 0;

  platform::GameObject *GreenDoorHand = nullptr, *GreenLockHand = nullptr, *GreenKeyHand = nullptr;
  platform::GameObject *RedDoorHand = nullptr, *RedLockHand = nullptr, *RedKeyHand = nullptr;
  platform::GameObject *WhiteLockHand = nullptr, *WhiteKeyHand = nullptr;
  platform::GameObject *BlueDoorHand = nullptr, *BlueLockHand = nullptr, *BlueKeyHand = nullptr;
  platform::GameObject *OrangeDoorHand = nullptr, *OrangeLockHand = nullptr,
                       *OrangeKeyHand = nullptr;
  platform::GameObject *YellowDoorHand = nullptr, *YellowKeyHand = nullptr;
  platform::GameObject *PlankPlaceHand = nullptr, *PlankPickHand = nullptr;
  platform::GameObject* WrenchPickHand = nullptr;
  platform::GameObject *Circus_BoardHand = nullptr, *Escape_BoardHand = nullptr;
  platform::GameObject *WaterGunPickHand = nullptr, *WaterGunPlaceHand = nullptr;
  platform::GameObject *CodePickHand = nullptr, *CodePlaceHand = nullptr;
  platform::GameObject *MalletPickHand = nullptr, *Mallet_Receiver_Hand = nullptr;
  platform::GameObject *HammerPickHand = nullptr, *Hammer_Plak_Down_Hand = nullptr,
                       *Hammer_Plak_Up_Hand = nullptr;

  platform::GameObject *Point_Inactive = nullptr, *Point_Items = nullptr, *Point_key = nullptr,
                       *Point_Door = nullptr, *Point_plank = nullptr, *Point_wrench = nullptr,
                       *Point_watergun = nullptr, *Point_mallet = nullptr, *Point_hammer = nullptr;

  void Update() override;

  void Set_Center_Point_Inactive();
  void Set_Center_Point_Items();
  void Set_Center_Point_Key();
  void Set_Center_Point_Door();
  void Set_Center_Point_Plank();
  void Set_Center_Point_Wrench();
  void Set_Center_Point_WaterGun();
  void Set_Center_Point_Mallet();
  void Set_Center_Point_Hammer();

  // One frame's focus decision for a hit object (nullptr: nothing in range). The frame routine
  // casts the ray and hands its result here.
  void ApplyFocus(const platform::GameObject* focused);

  // The markers in the order they are walked; exactly one is active.
  enum class Marker { Inactive, Items, Key, Door, Plank, Wrench, WaterGun, Mallet, Hammer };

 private:
  void Select(Marker m);
  std::array<platform::GameObject*, 9> Markers() const;
};

}  // namespace game
