#pragma once
// Turns its object slowly about the vertical axis: the colour screen's avatar on its stand.
#include "platform/component.h"

namespace frontend {

class Turntable : public platform::Behaviour<Turntable> {
 public:
  float degreesPerSecond = 18.0f;

  void Update() override;
};

}  // namespace frontend
