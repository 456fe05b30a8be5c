#pragma once
// A green, red, blue or orange door. Tapped while its padlock still hangs it rattles; once the
// padlock has fallen it vanishes and lets the player and the chasers through. The four open
// operations differ only in their colour.
#include <memory>
#include <vector>

#include "game/interaction/level_pause.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics.h"

namespace game {

class Door : public platform::Behaviour<Door> {
 public:
  // The padlock that bars the door: kinematic while it hangs.
  platform::Rigidbody* Lock = nullptr;
  std::vector<platform::GameObject*> doors;

 private:
  platform::AudioSource* audio = nullptr;

 public:
  std::shared_ptr<const platform::AudioClip> locked_Sfx;
  std::shared_ptr<const platform::AudioClip> open_Sfx;

 private:
  platform::Animator* anim = nullptr;

 public:
  platform::Animator* anim2 = nullptr;
  // The level manager (Gmanager), asked to pause after the red, blue and orange doors.
  LevelPause* _Gmanager = nullptr;

  void Start() override;

  void OpenDoor();
  void Open_RED_Door();
  void Open_BLUE_Door();
  void Open_ORANGE_Door();

  enum class Colour { Green, Red, Blue, Orange };

 private:
  void Open(Colour colour);
};

}  // namespace game
