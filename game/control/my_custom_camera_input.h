#pragma once
// The look input on the camera rig: the look area's drag becomes the camera's turn. Dragging up
// gives a negative vertical value, which tilts the camera up.
#include "kit/camera_input.h"
#include "platform/component.h"

namespace game {

class FixedTouchField;

class MyCustomCameraInput : public platform::Behaviour<MyCustomCameraInput, kit::CameraInput> {
 public:
  FixedTouchField* FixedTouch = nullptr;

  float GetHorizontalCameraInput() override;
  float GetVerticalCameraInput() override;
};

}  // namespace game
