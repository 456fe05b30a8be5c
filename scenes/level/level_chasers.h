#pragma once
// The chasers of the level and everything their catch touches: the agents and the chase music,
// the bodies with their walk, the jump-scare, the catch views on the camera rig, the ragdoll on
// the player, the blood overlay and the game-over panels, and the obstacles that keep the
// chasers out of closed doorways.
#include "scenes/level/level_refs.h"
#include "scenes/wiring.h"

namespace platform {
class Scene;
}

namespace scenes::level {

// Chaser settings a level designer tunes.
struct ChaserTuning {
  float dozaraChaseRadius = 40.0f;
  float dozaraStoppingDistance = 1.5f;  // also its catch distance
  float vudiSpeed = 2.5f;
  float vudiStoppingDistance = 1.2f;  // inside its 1.7 reach, so it does catch
  float agentRadius = 0.45f;
  float transitionSpeed = 2.0f;
};

// What it looks up by name goes through `wiring`, which the caller checks once the level is done.
void BuildChasers(platform::Scene& scene, LevelRefs& refs, Wiring& wiring,
                  const ChaserTuning& tuning = {});

}  // namespace scenes::level
