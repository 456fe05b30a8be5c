#pragma once
// The looks of everything the rules act on: the items, the coloured doors and padlocks with
// their symbols, the screen boards, the water-gun game, the code board, the high striker, the
// nailed planks on the exit and the hint bubbles. Only meshes and materials of the block-out's
// renderers change, and drawn children are added; every name, tag, layer and collider the rules
// use stays as the block-out made it.
namespace platform {
class Scene;
}

namespace scenes::level {
struct LevelRefs;
}

namespace scenes::carnival {

void DressItems(platform::Scene& scene, scenes::level::LevelRefs& refs);
void DressDoorsAndLocks(platform::Scene& scene, scenes::level::LevelRefs& refs);
void DressFixtures(platform::Scene& scene, scenes::level::LevelRefs& refs);

}  // namespace scenes::carnival
