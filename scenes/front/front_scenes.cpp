/*
 * Ties each front-end scene index to a name and a builder, passing the builders as functions for
 * the manager instead of calling them here.
 */
#include "scenes/front/front_scenes.h"

#include "frontend/scene_indices.h"

namespace scenes::front {

void RegisterFrontEnd(platform::SceneManager& manager) {
  manager.Register(frontend::kMainMenu, "MainMenu", BuildMainMenu);
  manager.Register(frontend::kCameraModeScreen, "CameraMode", BuildCameraModeScreen);
  manager.Register(frontend::kSettingsScreen, "Settings", BuildSettingsScreen);
  manager.Register(frontend::kColourScreen, "Colours", BuildColourScreen);
}

}  // namespace scenes::front
