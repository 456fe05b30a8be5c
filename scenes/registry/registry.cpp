#include "scenes/registry/registry.h"

#include "scenes/carnival/carnival_dressing.h"
#include "scenes/front/front_scenes.h"
#include "scenes/intro/intro_builder.h"
#include "scenes/level/level_builder.h"

namespace scenes {

void RegisterAll(platform::SceneManager& manager) {
  // Build indices: 0 menu, 1 camera mode, 2 settings, 3 colours, 4 and 5 the level, 6 the intro.
  // Each screen registers here as it is built.
  front::RegisterFrontEnd(manager);
  level::RegisterLevel(manager, carnival::DressCarnival);
  intro::RegisterIntro(manager);
}

}  // namespace scenes
