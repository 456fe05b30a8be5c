#pragma once
// The level: one builder for both camera setups (build index 4 third person, 5 first person).
#include "platform/scene_manager.h"
#include "scenes/level/level_refs.h"

namespace scenes::level {

inline constexpr int kThirdPersonIndex = 4;
inline constexpr int kFirstPersonIndex = 5;

// The block-out with every object of the carrying, focus, countdown and manager rules, wired.
LevelRefs BuildLevelBlockout(platform::Scene& scene, bool firstPerson);
// The whole level: the block-out, then what other builders add to it. Throws WiringError when
// the builders name objects that are not there (the scene manager then abandons the load).
void BuildLevel(platform::Scene& scene, bool firstPerson);
void RegisterLevel(platform::SceneManager& manager);

}  // namespace scenes::level
