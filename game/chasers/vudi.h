#pragma once
// The second chaser: in the level from the start, at its agent's own speed, with a wide chase
// radius; it catches at 1.7 units whatever its agent's stopping distance, and its catch flies
// the camera to its own catch view.
#include "game/chasers/chaser.h"
#include "game/interaction/inventory_manager.h"

namespace game {

class Vudi : public Chaser<Vudi> {
 public:
  static constexpr ChaserRules kRules{
      .speedFromBotSpeed = false,
      .defaultChaseRadius = 50.0f,
      .fixedCatchDistance = 1.7f,
      .catchLine = "GAME OVER",
      .ownFlag = &InventoryManager::gameover_vudi,
      .otherFlag = &InventoryManager::gameover_dozara,
      .sinksInFirstPerson = false,
      .fliesToOwnCamera = true,
  };

  platform::AudioSource* dozara_music = nullptr;
  platform::Transform* vudi_gameover_camera = nullptr;

  platform::AudioSource* OtherMusic() const { return dozara_music; }
  platform::Transform* OwnCatchCamera() const { return vudi_gameover_camera; }
};

}  // namespace game
