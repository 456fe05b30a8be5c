#pragma once
// What the two movement inputs (first person and third person) share: the joystick axes, the
// jump button held, the per-frame head-room probe and crouching with its refusals. Each input
// class keeps its own fields, in its own order; this base reaches them through the class and
// asks it only for what differs: telling the avatar (third person) and lowering the camera
// (first person).
#include "kit/character_input.h"
#include "platform/math.h"

namespace game {

// The crouched and standing shapes of the player: its capsule, its walking speed, the tint of
// the crouch button.
struct Posture {
  float capsuleHeight;
  platform::Vec3 capsuleCenter;
  float movementSpeed;
  platform::Color outline;
  platform::Color icon;
};

inline constexpr Posture kStanding{1.725f,
                                   {0.0f, 1.5065f, 0.0f},
                                   5.0f,
                                   platform::Color::FromBytes(255, 255, 255, 255),
                                   platform::Color::FromBytes(255, 255, 255, 230)};
inline constexpr Posture kCrouched{0.5f,
                                   {0.0f, 0.64f, 0.0f},
                                   2.0f,
                                   platform::Color::FromBytes(0, 228, 255, 255),
                                   platform::Color::FromBytes(0, 228, 255, 230)};

// The head-room probe: from CrouchHead along its up, this far, against layers 0 and 2.
inline constexpr float kHeadRoom = 1.0f;
inline constexpr unsigned kHeadRoomMask = 5;

template <class Self>
class CrouchingInput : public kit::CharacterInput {
 public:
  float GetHorizontalMovementInput() override;
  float GetVerticalMovementInput() override;
  bool IsJumpKeyPressed() override;

  void Jump_Down();
  void Jump_Up();
  void Crouch_Down();
  // Puts on the crouched capsule without crouching, to look at its shape (the tests do).
  void Debug_Collider();

  void Update() override;

 private:
  Self& self() { return static_cast<Self&>(*this); }
  void Apply(const Posture& posture, bool crouching);
  void ApplyCapsule(const Posture& posture);
};

}  // namespace game
