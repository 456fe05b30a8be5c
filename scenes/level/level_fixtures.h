#pragma once
// The level's doors, padlocks, fixtures and restore, added onto the block-out: the second
// padlocks and door pieces, the finished looks of every fixture, the hint bubbles, the win view,
// the components that run them, and the bindings of every use, lock and door prompt.
#include "platform/scene.h"
#include "scenes/level/level_refs.h"

namespace scenes::level {

void BuildLevelFixtures(platform::Scene& scene, LevelRefs& refs);

}  // namespace scenes::level
