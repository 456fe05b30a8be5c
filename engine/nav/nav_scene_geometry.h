#pragma once
// Gathers a scene's navigation-static geometry (see platform/nav.h for what counts) into the
// triangle soup the mesh builder takes, with the agent size of the scene's first marker.
#include "engine/nav/nav_build_input.h"
#include "platform/scene.h"

namespace engine::nav {

struct SceneNavInput {
  NavGeometry geometry;
  NavBuildSettings settings;
  int markers = 0;    // NavMeshStatic components found
  int colliders = 0;  // colliders baked in
};

SceneNavInput CollectSceneNavInput(const platform::Scene& scene);

}  // namespace engine::nav
