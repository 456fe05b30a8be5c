#pragma once
// What the camera controller asks its object every frame: how far to turn. The game's look area
// implements it with the drag of a finger.
#include "platform/component.h"

namespace kit {

class CameraInput : public platform::Component {
 public:
  // Turn right (positive) or left; the controller multiplies by its sensitivity.
  virtual float GetHorizontalCameraInput() = 0;
  // Tilt down (positive) or up.
  virtual float GetVerticalCameraInput() = 0;
};

}  // namespace kit
