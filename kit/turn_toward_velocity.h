#pragma once
// Turns the third-person avatar (a child of the player) to face where the walker goes, so the
// body walks forwards whichever way the camera looks. The player object itself never turns: the
// walker moves relative to the camera.
//
// Settings (level designer's list), with defaults:
// - walker = none: whose velocity is followed; none means the nearest one up the hierarchy.
// - turnSpeed = 540: degrees per second.
// - minimumSpeed = 0.05: below this horizontal speed the avatar keeps its facing.
#include "platform/component.h"

namespace kit {

class WalkerController;

class TurnTowardVelocity : public platform::Behaviour<TurnTowardVelocity> {
 public:
  WalkerController* walker = nullptr;
  float turnSpeed = 540.0f;
  float minimumSpeed = 0.05f;

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace kit
