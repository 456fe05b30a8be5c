#include "game/control/show_fps.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

void showFPS::Update() {
  // Real time, so the read-out keeps telling the truth while the game is paused.
  deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f;
  if (!fpsText || deltaTime <= 0) return;
  fpsText->text = std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime))) + "FPS";
}

}  // namespace game
