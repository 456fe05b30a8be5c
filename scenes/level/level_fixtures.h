#pragma once
// The level's doors, padlocks, fixtures and restore, added onto the block-out: the second
// padlocks and door pieces, the finished looks of every fixture, the hint bubbles, the win view,
// the components that run them, and the bindings of every use, lock and door prompt.
#include "platform/scene.h"
#include "scenes/level/level_refs.h"
#include "scenes/wiring.h"

namespace scenes::level {

// What it looks up by name goes through `wiring`, which the caller checks once the level is done.
void BuildLevelFixtures(platform::Scene& scene, LevelRefs& refs, Wiring& wiring);

}  // namespace scenes::level
