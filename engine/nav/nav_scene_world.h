#pragma once
// The navigation world of one scene: platform::NavWorld on top of NavMesh and NavCrowd.
//
// Supports: the mesh built (or loaded from its bake) the first frame the scene runs, from the
// colliders under its NavMeshStatic markers; NavMeshObstacle boxes cut in and out as their
// objects and components come and go or move; NavMeshAgent objects moved along the mesh, with
// game code's own moves of their transforms taken as teleports.
// Does not support: geometry changes after the first frame, agents moved to another scene
// (DontDestroyOnLoad), several agent sizes per mesh (all agents walk the mesh cut for the size
// the scene's first marker gives).
#include <memory>

#include "engine/nav/nav_bake_store.h"
#include "platform/nav.h"
#include "platform/nav_backend.h"

namespace platform {
class Scene;
}

namespace engine::nav {

struct NavWorldOptions {
  // Where bakes are kept (not owned; it outlives the engine). None: the mesh is built each time.
  NavBakeStore* bakes = nullptr;
  bool useBakes = true;
};

std::unique_ptr<platform::NavWorld> MakeNavWorld(platform::Scene& scene,
                                                 NavWorldOptions options = {});

}  // namespace engine::nav
