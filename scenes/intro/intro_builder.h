#pragma once
// Build index 6: the story before the game. A night road outside the carnival's gates, a police
// officer who walks up to them while two captions type themselves out, then a fade and the
// camera-mode screen. A Skip button in the corner goes there at once.
#include "platform/scene_manager.h"

namespace scenes::intro {

inline constexpr int kIntroIndex = 6;
// Where the intro hands over (and where Skip goes): the camera-mode screen.
inline constexpr int kAfterIntro = 1;

void RegisterIntro(platform::SceneManager& manager);
void BuildIntro(platform::Scene& scene);

}  // namespace scenes::intro
