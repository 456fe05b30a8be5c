#pragma once
// A coloured padlock. Tapped by a player who carries its key, it drops under physics (with its
// twin, for the colours that hang two), the key is used up and the step is saved. The white
// padlock bars no door: it is one of the exit steps and may be the one that ends the level.
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace game {

class InventoryManager;

class Lock : public platform::Behaviour<Lock> {
 private:
  InventoryManager* IM = nullptr;

 public:
  platform::GameObject* RelatedLock = nullptr;

 private:
  platform::GameObject* ExitDoor = nullptr;

 public:
  platform::GameObject* WinCamera = nullptr;
  platform::GameObject* WinCanvas = nullptr;
  platform::GameObject* _Canvas = nullptr;
  platform::GameObject* _Dozara = nullptr;
  platform::GameObject* _Vudi = nullptr;
  platform::GameObject* _Player = nullptr;
  platform::AudioSource* WinMusic = nullptr;

  void Start() override;

  void Click_Green_Lock();
  void Click_Red_Lock();
  void Click_Blue_Lock();
  void Click_Orange_Lock();
  void Click_White_Lock();
  void Check_Exit_Door();

  enum class Colour { Green, Red, Blue, Orange, White };

 private:
  void Open(Colour colour);
};

}  // namespace game
