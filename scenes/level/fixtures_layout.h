#pragma once
// Where the doors' extra pieces, the twin padlocks, the finished fixtures and the hint zones of
// the level stand. Positions are world units, like the block-out's layout; each entry hangs off
// a thing the block-out already placed, so moving a door there moves nothing here by accident.
#include <span>

#include "platform/math.h"

namespace scenes::level {

// A drawn box of the fixtures: solid or not, shown or hidden as the level starts.
struct PropSpec {
  const char* name;
  platform::Vec3 center;
  platform::Vec3 size;
  platform::Color color;
  bool solid;
  bool active;
};

// The door pieces beyond the one the block-out made (a lintel, a frame post).
struct PieceSpec {
  const char* door;  // the block-out's door target
  PropSpec piece;
};

// The second padlock of a colour, named like the first so that the focus ray offers it too.
struct TwinLockSpec {
  const char* lock;  // the block-out's padlock target
  platform::Vec3 center;
};

// A hint zone: the bubble shows while the player stands inside.
struct HintZoneSpec {
  const char* name;
  platform::Vec3 center;
  platform::Vec3 size;
  platform::Vec3 bubble;  // above the zone's centre
};

std::span<const PieceSpec> DoorPieces();
std::span<const TwinLockSpec> TwinLocks();
std::span<const PropSpec> FixtureProps();
std::span<const HintZoneSpec> HintZones();
// The circus ride's cars drive to local (-26.82, 9.33, 32.24) under this parent.
platform::Vec3 CircusRideOrigin();
platform::Vec3 CircusCarsStart();

}  // namespace scenes::level
