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
};

}  // namespace game
