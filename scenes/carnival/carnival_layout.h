#pragma once
// The carnival's dressing as data: the areas the block-out's rooms become, and what stands in
// each (booths, lamps, bulb strings, bales and crates, paths), the big tents and the rides seen
// over the fences, the sky. None of it takes part in the game's rules, collides or is walked on:
// moving a booth is an edit here and changes nothing the player can or cannot reach.
#include <span>
#include <string>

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
// Where the moon hangs (a direction, from the yard towards it).
platform::Vec3 MoonDirection();

}  // namespace scenes::carnival
