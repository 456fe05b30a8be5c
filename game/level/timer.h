#pragma once
// The level countdown: 599 seconds of game time shown as minutes and seconds on its own UI text.
// It only stops at zero; the level manager watches timeRemaining and ends the level.
#include "platform/component.h"

namespace game {

class Timer : public platform::Behaviour<Timer> {
 public:
  float timeRemaining = 10.0f;
  bool timerIsRunning = false;

  void Start() override;
  void Update() override;
  void DisplayTime(float timeToDisplay);
};

}  // namespace game
