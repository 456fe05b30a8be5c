#pragma once
// The yellow door has its lock built in: it opens straight away for a player who carries the
// yellow key, without a sound, a rattle or a pause.
#include "platform/component.h"
#include "platform/game_object.h"

namespace game {

class InventoryManager;

class YellowDoor : public platform::Behaviour<YellowDoor> {
 private:
  InventoryManager* IM = nullptr;

 public:
  platform::GameObject* YellowLock = nullptr;

  void Start() override;
  void Click_Yellow_Door();
};

}  // namespace game
