#pragma once
// A smoothed frame-rate read-out for play testing. The smoothing starts from a frame time of 0,
// so the first frames read high and settle by a tenth of the gap each frame.
#include "platform/component.h"

namespace platform {
class Text;
}

namespace game {

class showFPS : public platform::Behaviour<showFPS> {
 public:
  platform::Text* fpsText = nullptr;

  void Update() override;

 private:
  float deltaTime = 0.0f;
};

}  // namespace game
