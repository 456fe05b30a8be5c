#pragma once
// The carnival built over the block-out: painted fences over its walls, earth and gravel over
// its floor, booths, lamps, bulbs and bales in its rooms, tents and rides beyond the fences, the
// night sky. All of it is static decor gathered into batches, one per piece of each area (see
// GroundTiles and DecorTiles), except the lights and the two rides that turn.
namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace scenes::level {
struct LevelRefs;
}

namespace scenes::carnival {

void BuildGrounds(platform::Scene& scene, scenes::level::LevelRefs& refs,
                  platform::Transform* root);
void BuildSky(platform::Scene& scene, platform::Transform* root, platform::Transform* camera);
void BuildRides(platform::Scene& scene, platform::Transform* root);

}  // namespace scenes::carnival
