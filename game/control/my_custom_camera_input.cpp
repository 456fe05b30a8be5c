/*
 * Hands the look area's latest drag to the camera, or 0 when no area is set.
 */
#include "game/control/my_custom_camera_input.h"

#include "game/control/fixed_touch_field.h"

namespace game {

float MyCustomCameraInput::GetHorizontalCameraInput() {
  return FixedTouch ? FixedTouch->TouchDist.x : 0.0f;
}

float MyCustomCameraInput::GetVerticalCameraInput() {
  return FixedTouch ? -FixedTouch->TouchDist.y : 0.0f;
}

}  // namespace game
