/*
 * Each frame the probe above the head refreshes can_stand, and the button handlers read that
 * latest answer before letting a crouched player rise. A change of posture goes through Apply,
 * which sets tint, flag, avatar, capsule, speed and camera together so that they agree.
 */
#include "game/control/crouching_input.h"

#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "kit/walker_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace game {

template <class Self>
float CrouchingInput<Self>::GetHorizontalMovementInput() {
  return self().MoveJoytick ? self().MoveJoytick->Horizontal() : 0.0f;
}

template <class Self>
float CrouchingInput<Self>::GetVerticalMovementInput() {
  return self().MoveJoytick ? self().MoveJoytick->Vertical() : 0.0f;
}

template <class Self>
bool CrouchingInput<Self>::IsJumpKeyPressed() {
  return self().jump;
}

template <class Self>
void CrouchingInput<Self>::Update() {
  // With no CrouchHead, can_stand keeps its starting value of false, so a crouched player stays
  // down.
  if (!self().CrouchHead) return;
  platform::RaycastHit hit;
  bool blocked =
      platform::physics::Raycast(scene(), self().CrouchHead->position(), self().CrouchHead->up(),
                                 &hit, kHeadRoom, kHeadRoomMask);
  self().can_stand = !(blocked && hit.gameObject() != nullptr);
}

template <class Self>
void CrouchingInput<Self>::Crouch_Down() {
  if (self().is_crouching) {
    if (!self().can_stand) {
      engine().log().Write("can't stand now");
      return;
    }
    Apply(kStanding, false);
  } else {
    Apply(kCrouched, true);
  }
}

template <class Self>
void CrouchingInput<Self>::Jump_Down() {
  // A jump out of a crouch stands up first. When there is no room, `jump` is left unset, so the
  // press never reaches IsJumpKeyPressed.
  if (self().is_crouching) {
    if (!self().can_stand) {
      engine().log().Write("can't stand and jump now");
      return;
    }
    Apply(kStanding, false);
  }
  self().jump = true;
}

template <class Self>
void CrouchingInput<Self>::Jump_Up() {
  self().jump = false;
}

template <class Self>
void CrouchingInput<Self>::Debug_Collider() {
  // Leaves is_crouching and the speed alone, so this shape lasts until the next Apply.
  ApplyCapsule(kCrouched);
}

template <class Self>
void CrouchingInput<Self>::ApplyCapsule(const Posture& posture) {
  if (auto* capsule = gameObject()->template GetComponent<platform::CapsuleCollider>()) {
    capsule->SetHeight(posture.capsuleHeight);
    // The centre must follow the height: a capsule only shrunk would hang around the standing
    // centre, 1.5065 up.
    capsule->SetCenter(posture.capsuleCenter);
  }
}

template <class Self>
void CrouchingInput<Self>::Apply(const Posture& posture, bool crouching) {
  if (self().Crouch_Outline) self().Crouch_Outline->color = posture.outline;
  if (self().Crouch_icon) self().Crouch_icon->color = posture.icon;
  self().is_crouching = crouching;
  self().TellAvatar(crouching);
  ApplyCapsule(posture);
  if (auto* walker = gameObject()->template GetComponent<kit::WalkerController>())
    walker->movementSpeed = posture.movementSpeed;
  self().MoveCamera(crouching);
}

// The bodies live in this file, so a further input class needs its own line here or it will not
// link.
template class CrouchingInput<MyCustomCharacterInputFP>;
template class CrouchingInput<MyCustomCharacterInputScript>;

}  // namespace game
