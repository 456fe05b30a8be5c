#pragma once
// The carnival over the level's block-out: called once the level's rules are all in place, it
// adds the look, the lights and the sounds, and changes nothing the rules read.
namespace platform {
class Scene;
}

namespace scenes::level {
struct LevelRefs;
}

namespace scenes::carnival {

void DressCarnival(platform::Scene& scene, scenes::level::LevelRefs& refs);

}  // namespace scenes::carnival
