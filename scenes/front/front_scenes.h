#pragma once
// The front end's screens: 0 main menu, 1 camera mode, 2 settings, 3 colours.
#include "platform/scene_manager.h"

namespace platform {
class Scene;
}

namespace scenes::front {

void BuildMainMenu(platform::Scene& scene);
void BuildCameraModeScreen(platform::Scene& scene);
void BuildSettingsScreen(platform::Scene& scene);
void BuildColourScreen(platform::Scene& scene);

void RegisterFrontEnd(platform::SceneManager& manager);

}  // namespace scenes::front
