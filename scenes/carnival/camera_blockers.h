#pragma once
// The shapes of the carnival's decor as the third-person camera sees them: boxes round every
// booth, the ticket booth, the bales, crates and barrels, the lamp posts, the fence tops above
// the walls and the big tents. They are no colliders: only the camera's distance ray tests them,
// so the player, the chasers, the focus ray, the head-room probe and the navigation bake go on
// as if the decor were not there (it never was, for them).
#include <memory>

#include "kit/camera_distance_raycaster.h"

namespace platform {
class Scene;
}

namespace scenes::level {
struct LevelRefs;
}

namespace scenes::carnival {

// The same boxes for every build of the level: they follow the layouts alone.
std::shared_ptr<const kit::CameraBlockers> CameraBlockers();

// Third person: the camera keeps out of the decor and keeps the avatar's middle in sight.
void KeepCameraClear(platform::Scene& scene, const level::LevelRefs& refs);

}  // namespace scenes::carnival
