#pragma once
// The look area: measures how far the finger (or the mouse) that pressed it moved since the
// previous frame, in raw screen pixels. The camera input hands that drag to the camera.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace game {

class FixedTouchField : public platform::Behaviour<FixedTouchField>,
                        public platform::PointerHandler {
 public:
  platform::Vec2 TouchDist;
  platform::Vec2 PointerOld;

 protected:
  int PointerId = 0;

 public:
  bool Pressed = false;

  void OnPointerDown(const platform::PointerEventData& eventData) override;
  void OnPointerUp(const platform::PointerEventData& eventData) override;
  void Update() override;
  // Hidden under a finger, the area lets go: no drag outlives the screen it was made on.
  void OnDisable() override;

  // A turn from a device that has no finger on the area (the mouse with its right button held,
  // a gamepad's right stick), in screen pixels; it joins the next measured drag.
  void AddDrag(platform::Vec2 pixels) { extra_ += pixels; }

 private:
  platform::Vec2 extra_;
};

}  // namespace game
