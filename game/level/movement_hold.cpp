/*
 * Both functions do nothing when the object or its kit component is missing; the camera hold can
 * be reversed, while the walker's old speeds are not kept.
 */
#include "game/level/movement_hold.h"

#include "kit/camera_controller.h"
#include "kit/walker_controller.h"

namespace game {

void SetCameraControl(platform::GameObject* cameraRig, bool on) {
  if (!cameraRig) return;
  if (auto* controller = cameraRig->GetComponent<kit::CameraController>())
    controller->SetEnabled(on);
}

void FreezeWalker(platform::GameObject* player) {
  if (!player) return;
  if (auto* walker = player->GetComponent<kit::WalkerController>()) {
    walker->movementSpeed = 0;
    walker->jumpSpeed = 0;
  }
}

}  // namespace game
