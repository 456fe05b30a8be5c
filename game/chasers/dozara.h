#pragma once
// The first chaser: it comes into the level 30 seconds after the start (the level manager
// activates it), walks at the speed chosen in the settings and catches at its agent's stopping
// distance. In the first-person view its catch sinks the camera in front of it.
#include "game/chasers/chaser.h"
#include "game/interaction/inventory_manager.h"

namespace game {

class Dozara : public Chaser<Dozara> {
 public:
  static constexpr ChaserRules kRules{
      .speedFromBotSpeed = true,
      .defaultChaseRadius = 0.0f,  // the scene sets it
      .fixedCatchDistance = -1.0f,
      .catchLine = nullptr,
      .ownFlag = &InventoryManager::gameover_dozara,
      .otherFlag = &InventoryManager::gameover_vudi,
      .sinksInFirstPerson = true,
      .fliesToOwnCamera = false,
  };

  platform::AudioSource* vudi_music = nullptr;

  platform::AudioSource* OtherMusic() const { return vudi_music; }
  platform::Transform* OwnCatchCamera() const { return nullptr; }
};

}  // namespace game
