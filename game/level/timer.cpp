#include "game/level/timer.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace game {

void Timer::Start() {
  timerIsRunning = true;
  timeRemaining = 599.0f;
}

void Timer::Update() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    timeRemaining -= engine().time().deltaTime();
    DisplayTime(timeRemaining);
  } else {
    engine().log().Write("Time has run out!");
    timeRemaining = 0;
    timerIsRunning = false;
  }
}

void Timer::DisplayTime(float timeToDisplay) {
  // The extra second makes the last second read 00:01 rather than 00:00.
  timeToDisplay += 1;
  int minutes = static_cast<int>(std::floor(timeToDisplay / 60));
  int seconds = static_cast<int>(std::floor(std::fmod(timeToDisplay, 60.0f)));
  auto* text = gameObject()->GetComponent<platform::Text>();
  if (!text) return;
  // "{0:00}:{1:00}": each count zero-padded to at least two digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
  text->text = buffer;
}

}  // namespace game
