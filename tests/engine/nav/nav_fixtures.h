#pragma once
// Small levels for the navigation tests: a room split by a wall with a gap at one end, and two
// rooms joined by a narrow corridor that a door-sized obstacle can close.
#include <filesystem>
#include <random>
#include <string>

#include "engine/nav/nav_build_input.h"
#include "platform/math.h"

namespace nav_test {

inline engine::nav::NavBuildSettings TestSettings() {
  engine::nav::NavBuildSettings s;
  s.agentRadius = 0.4f;
  s.agentHeight = 2.0f;
  s.agentMaxClimb = 0.4f;
  s.cellSize = 0.2f;
  s.cellHeight = 0.2f;
  s.tileSize = 32;  // several tiles even in these small rooms, so tile seams are exercised
  return s;
}

// 20 x 20 floor; a wall along z = 0 from x = -10 to x = 6 leaves a gap at 6 < x < 10.
inline engine::nav::NavGeometry RoomWithWall() {
  engine::nav::NavGeometry g;
  g.AddQuad(-10, -10, 10, 10, 0);
  const float c[3] = {-2, 1, 0}, e[3] = {8, 1, 0.25f};
  g.AddBox(c, e);
  return g;
}
inline constexpr platform::Vec3 kSouthOfWall{-6, 0, -5};
inline constexpr platform::Vec3 kNorthOfWall{-6, 0, 5};

// Rooms at x < -2 and x > 2, joined by a corridor 3 wide along the x axis.
inline engine::nav::NavGeometry TwoRoomsAndCorridor() {
  engine::nav::NavGeometry g;
  g.AddQuad(-10, -5, -2, 5, 0);
  g.AddQuad(-2, -1.5f, 2, 1.5f, 0);
  g.AddQuad(2, -5, 10, 5, 0);
  return g;
}
inline constexpr platform::Vec3 kWestRoom{-6, 0, 0};
inline constexpr platform::Vec3 kEastRoom{6, 0, 0};
// A door filling the corridor.
inline constexpr platform::Vec3 kDoorCentre{0, 1, 0};
inline constexpr platform::Vec3 kDoorHalf{0.3f, 1.0f, 1.6f};

// A fresh folder under the system temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("nav_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace nav_test
