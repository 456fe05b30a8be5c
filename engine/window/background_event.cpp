/*
 * Queues an SDL background or foreground event, which SdlInput::Handle takes up like a real one.
 */
#include "engine/window/background_event.h"

#include <SDL.h>

namespace engine::window {

void PostBackgroundEvent(bool background) {
  SDL_Event e{};
  e.type = background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
}

}  // namespace engine::window
