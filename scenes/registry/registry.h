#pragma once
#include "platform/scene_manager.h"

namespace scenes {

// Registers the builder of every scene in the build, by build index.
void RegisterAll(platform::SceneManager& manager);

}  // namespace scenes
