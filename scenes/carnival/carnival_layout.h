#pragma once
// The carnival's dressing as data: the areas the block-out's rooms become, and what stands in
// each (booths, lamps, bulb strings, bales and crates, paths), the big tents and the rides seen
// over the fences, the sky. None of it takes part in the game's rules, collides or is walked on:
// moving a booth is an edit here and changes nothing the player can or cannot reach.
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace scenes::carnival {

struct Area {
  const char* name;
  platform::Vec2 min, max;  // x, z
  platform::Color ground;
  platform::Color fenceA, fenceB;  // the fence boards' paint, alternating
};

// A game booth against a wall: `facing` is the direction its counter faces (degrees about y,
// 0 faces +z).
struct BoothSpec {
  platform::Vec3 position;  // the middle of its footprint, on the ground
  float facing;
  float width;
  platform::Color awningA, awningB;
  bool prizes;  // shelves of prizes behind the counter
};

struct LampSpec {
  platform::Vec3 position;  // the foot of the post
  platform::Color light;
  float range;
  float intensity;
};

// A string of bulbs hanging between two points, sagging in the middle.
struct BulbStringSpec {
  platform::Vec3 from, to;
  float sag;
  int bulbs;
};

struct PropSpec {
  enum Kind { HayBale, Crate, Barrel } kind;
  platform::Vec3 position;
  float turn;  // degrees about y
};

struct PathSpec {
  platform::Vec2 from, to;
  float width;
};

struct TentSpec {
  platform::Vec3 position;
  float radius, wallHeight, peak;
  int stripes;
  platform::Color a, b;
};

struct RideSpec {
  platform::Vec3 position;
  float size;   // the wheel's radius, the carousel's
  float speed;  // degrees per second
  float facing;
};

// A lamp of the grounds as it hangs: the posts' lamps above their feet, one under each booth's
// awning, the ticket booth's and the water-gun game's.
struct YardLamp {
  std::string name;
  platform::Vec3 position;
  platform::Color color;
  float range;
  float intensity;
};

// A piece of an area's ground, drawn as one object.
struct GroundTile {
  std::string name;
  const Area* area;
  platform::Vec2 min, max;  // x, z
};

// The renderer lights each drawn object with at most this many lamps.
inline constexpr int kLampsPerObject = 8;
// How far the gravel of a path laid on a tile may stick out past its edges.
inline constexpr float kGroundTileOverhang = 1.2f;
// How far a booth, a fence's boards or a lamp post standing on a decor tile may reach past its
// edges, and how high the decor stands.
inline constexpr float kDecorTileOverhang = 2.0f;
inline constexpr float kDecorTileHeight = 6.0f;

std::span<const Area> Areas();
// The area a point of the yard lies in; "Outside" beyond the fences.
const char* AreaAt(platform::Vec3 p);
std::span<const BoothSpec> Booths();
std::span<const LampSpec> Lamps();
std::span<const BulbStringSpec> BulbStrings();
std::span<const PropSpec> Props();
std::span<const PathSpec> Paths();
std::span<const TentSpec> Tents();
RideSpec FerrisWheel();
RideSpec Carousel();
// The ticket booth by the exit.
platform::Vec3 TicketBooth();
std::span<const YardLamp> YardLamps();
// The lamps whose light reaches a box of the yard at all.
int LampsReaching(platform::Vec3 lo, platform::Vec3 hi);
// Every area's ground cut into tiles, none of them (with its paths' overhang) in reach of more
// than kLampsPerObject lamps: a tile lit by fewer lamps than reach it ends a pool of light in a
// hard edge against the next tile.
std::span<const GroundTile> GroundTiles();
// The tile a point of the ground is drawn on; null outside the areas.
const GroundTile* GroundTileAt(platform::Vec3 p);
// Every area's fences, booths, lamp posts and props, drawn in pieces cut the same way (with
// their own reach); a piece of decor belongs to the tile its foot stands on.
std::span<const GroundTile> DecorTiles();
const GroundTile* DecorTileAt(platform::Vec3 p);
// Where the moon hangs (a direction, from the yard towards it).
platform::Vec3 MoonDirection();

}  // namespace scenes::carnival
