#pragma once
// The shared materials of the carnival's dressing and the small pieces it is assembled from
// (booths, lamp posts, bulbs, bales), each added to a static batch in world units.
#include <memory>
#include <string>

#include "platform/render.h"
#include "scenes/gen/static_batch.h"

namespace scenes::carnival {

// Decor lives on a layer of its own: no ray of the game's rules ever needs to see it.
inline constexpr int kDecorLayer = 10;

struct DecorMaterials {
  std::shared_ptr<const platform::Material> paint;   // colour from the vertices
  std::shared_ptr<const platform::Material> ground;  // the yard's earth and gravel
  // Colour from the vertices too, each with the grain of what it is made of.
  std::shared_ptr<const platform::Material> wood;      // boards, crates, booths, fences
  std::shared_ptr<const platform::Material> canvas;    // tents and awnings
  std::shared_ptr<const platform::Material> metal;     // lamp posts, hoops, the rides' steel
  std::shared_ptr<const platform::Material> glowWarm;  // bulbs, lanterns, lit windows
  std::shared_ptr<const platform::Material> glowRed;   // the coloured bulbs between them
  std::shared_ptr<const platform::Material> glowRide;  // the rides' bulbs, bright through the fog
  std::shared_ptr<const platform::Material> haloWarm;  // the soft glow round lamps and bulbs
  std::shared_ptr<const platform::Material> haloRed;   // ... round the red bulbs
};
const DecorMaterials& Materials();

// A frame standing at `position` turned `yaw` degrees about y.
gen::Frame Placed(platform::Vec3 position, float yaw);

void AddBooth(gen::StaticBatch& batch, const std::string& group, platform::Vec3 position, float yaw,
              float width, platform::Color awningA, platform::Color awningB, bool prizes);
void AddLampPost(gen::StaticBatch& batch, const std::string& group, platform::Vec3 foot);
void AddBulbString(gen::StaticBatch& batch, const std::string& group, platform::Vec3 from,
                   platform::Vec3 to, float sag, int bulbs);
void AddHayBale(gen::StaticBatch& batch, const std::string& group, platform::Vec3 at, float yaw);
void AddCrate(gen::StaticBatch& batch, const std::string& group, platform::Vec3 at, float yaw);
void AddBarrel(gen::StaticBatch& batch, const std::string& group, platform::Vec3 at);
void AddTent(gen::StaticBatch& batch, const std::string& group, platform::Vec3 at, float radius,
             float wallHeight, float peak, int stripes, platform::Color a, platform::Color b);

}  // namespace scenes::carnival
