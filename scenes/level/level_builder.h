#pragma once
// The level: one builder for both camera setups (build index 4 third person, 5 first person).
#include "platform/scene_manager.h"
#include "scenes/level/level_refs.h"

namespace scenes::level {

inline constexpr int kThirdPersonIndex = 4;
inline constexpr int kFirstPersonIndex = 5;

// What dresses the wired block-out for the eye (the carnival's look and sound, scenes/carnival):
// it runs last and changes nothing the rules read. The level only calls it; the scene list
// (scenes/registry) hands it in, so the level's rules never depend on its looks.
using LevelDressing = void (*)(platform::Scene& scene, LevelRefs& refs);

// The block-out with every object of the carrying, focus, countdown and manager rules, wired.
LevelRefs BuildLevelBlockout(platform::Scene& scene, bool firstPerson);
// The whole level: the block-out, then what other builders add to it, then `dress` (none: the
// grey block-out). Throws WiringError when the builders name objects that are not there (the
// scene manager then abandons the load).
void BuildLevel(platform::Scene& scene, bool firstPerson, LevelDressing dress = nullptr);
void RegisterLevel(platform::SceneManager& manager, LevelDressing dress);

}  // namespace scenes::level
