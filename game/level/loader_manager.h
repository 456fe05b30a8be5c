#pragma once
// Brings a freshly loaded level into the saved state, once, when the scene starts: every finished
// fixture, fallen padlock and opened door as it was left, and every dropped item back where it
// was dropped. The scene as built is the level of a new game, so an empty store changes nothing.
#include <memory>

#include "game/state/item_catalogue.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render.h"

namespace game {

class LoaderManager : public platform::Behaviour<LoaderManager> {
 public:
  platform::GameObject* CircusBoard = nullptr;
  platform::GameObject* CircusBoardScreen = nullptr;
  platform::GameObject* CircusBoardBubble = nullptr;
  platform::GameObject* CircusCars = nullptr;
  platform::GameObject* EscapeBoard = nullptr;
  platform::GameObject* EscapeBoardScreen = nullptr;
  platform::GameObject* EscapeBoardBubble = nullptr;
  std::shared_ptr<const platform::Material> BoardGreenMat;
  platform::GameObject* Transparent_Plank = nullptr;
  platform::GameObject* PlacedPlank = nullptr;
  platform::GameObject* Plank = nullptr;
  platform::GameObject *GreenLock1 = nullptr, *GreenLock2 = nullptr;
  platform::GameObject *RedLock1 = nullptr, *RedLock2 = nullptr;
  platform::GameObject *BlueLock1 = nullptr, *BlueLock2 = nullptr;
  platform::GameObject* OrangeLock = nullptr;
  platform::GameObject* WhiteLock = nullptr;
  platform::GameObject *GreenKey = nullptr, *RedKey = nullptr, *BlueKey = nullptr,
                       *OrangeKey = nullptr, *WhiteKey = nullptr, *YellowKey = nullptr;
  platform::GameObject *GreenDoor1 = nullptr, *GreenDoor2 = nullptr, *GreenDoor3 = nullptr;
  platform::GameObject *RedDoor1 = nullptr, *RedDoor2 = nullptr;
  platform::GameObject *BlueDoor1 = nullptr, *BlueDoor2 = nullptr;
  platform::GameObject *OrangeDoor1 = nullptr, *OrangeDoor2 = nullptr;
  platform::GameObject *YellowDoor1 = nullptr, *YellowDoor2 = nullptr;
  platform::GameObject *GreenKey_Template = nullptr, *RedKey_Template = nullptr,
                       *BlueKey_Template = nullptr, *OrangeKey_Template = nullptr,
                       *WhiteKey_Template = nullptr, *YellowKey_Template = nullptr,
                       *Plank_Template = nullptr;
  platform::GameObject* Wrench = nullptr;
  platform::GameObject* Wrench_Template = nullptr;
  platform::GameObject* WaterGun = nullptr;
  platform::GameObject* WaterGun_Template = nullptr;
  platform::GameObject* PlacedWaterGun = nullptr;
  platform::GameObject* Show_Off_Code = nullptr;
  platform::GameObject* DoorCode = nullptr;
  platform::GameObject* WaterGun_Bubble = nullptr;
  platform::GameObject* WaterGun_Stand_Detector = nullptr;
  platform::GameObject* Code = nullptr;
  platform::GameObject* Code_Template = nullptr;
  platform::GameObject* Code_Txt = nullptr;
  platform::GameObject* Code_Detector = nullptr;
  platform::GameObject* Mallet = nullptr;
  platform::GameObject* Mallet_Template = nullptr;
  platform::GameObject* Mallet_Receiver = nullptr;
  platform::GameObject* Hammer_Template = nullptr;
  platform::GameObject *HammerPlank_up = nullptr, *HammerPlank_down = nullptr;
  platform::GameObject* Mallet_Bubble = nullptr;
  platform::GameObject* PlacedMallet = nullptr;
  platform::GameObject* FakeHammer = nullptr;
  platform::GameObject* Hammer = nullptr;
  platform::GameObject* Mallet_Hitpart_Blue = nullptr;
  platform::GameObject* Mallet_Lights = nullptr;
  platform::MeshRenderer *Mallet_Light1 = nullptr, *Mallet_Light2 = nullptr;
  std::shared_ptr<const platform::Material> RedLight;

  // The restore: every step below, in an order that matters (see the .cpp).
  void Start() override;

  void LoadCircusBoardScreen();
  void LoadEscapeBoardScreen();
  void LoadPlank();
  void LoadWaterGun();
  void LoadCode();
  void LoadLocks();
  void LoadDoors();
  void LoadMallet();
  void Load_Hammer_Plank_Up();
  void Load_Hammer_Plank_Down();
  void PositionKeys();
  void PositionGreenKey();
  void PositionRedKey();
  void PositionBlueKey();
  void PositionOrangeKey();
  void PositionWhiteKey();
  void PositionYellowKey();
  void PositionPlank();
  void PositionWrench();
  void PositionWaterGun();
  void PositionCode();
  void PositionMallet();
  void PositionHammer();

 private:
  bool Done(const char* key) const;
  // Puts a dropped item back: the scene's own one goes, a copy stands at the drop point.
  void Position(ItemKind kind, platform::GameObject* own, platform::GameObject* templ);
};

}  // namespace game
