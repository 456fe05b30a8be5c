#include "scenes/level/fixtures_layout.h"

#include <iterator>

namespace scenes::level {

namespace {

using platform::Color;
using platform::Vec3;

constexpr Color kGreen{0.1f, 0.7f, 0.2f};
constexpr Color kRed{0.8f, 0.12f, 0.1f};
constexpr Color kBlue{0.15f, 0.3f, 0.9f};
constexpr Color kOrange{0.95f, 0.5f, 0.1f};
constexpr Color kYellow{0.95f, 0.85f, 0.1f};
constexpr Color kWall{0.42f, 0.28f, 0.3f};
constexpr Color kWood{0.55f, 0.35f, 0.18f};
constexpr Color kMetal{0.6f, 0.62f, 0.66f};
constexpr Color kBroken{0.35f, 0.05f, 0.05f};
constexpr Color kGlass{0.7f, 0.85f, 1.0f, 0.35f};
constexpr Color kWater{0.3f, 0.6f, 1.0f, 0.7f};
constexpr Color kLamp{0.9f, 0.9f, 0.6f};

// Each coloured doorway is three high in a wall of four: the lintel closes the top, and the
// green door also carries a crossbar on its far side, out of the focus ray's way.
const PieceSpec kPieces[] = {
    {"GREEN_DOOR", {"GreenDoor_Lintel", {-13, 3.5f, -4}, {2.4f, 1, 0.35f}, kGreen, true, true}},
    {"GREEN_DOOR", {"GreenDoor_Bar", {-13, 1.6f, -3.8f}, {2.2f, 0.2f, 0.1f}, kGreen, true, true}},
    {"RED_DOOR", {"RedDoor_Lintel", {-7, 3.5f, 2}, {0.35f, 1, 2.4f}, kRed, true, true}},
    {"BLUE_DOOR", {"BlueDoor_Lintel", {7, 3.5f, 2}, {0.35f, 1, 2.4f}, kBlue, true, true}},
    {"ORANGE_DOOR", {"OrangeDoor_Lintel", {7, 3.5f, 14}, {0.35f, 1, 2.4f}, kOrange, true, true}},
    // The yellow door's own lock, on the exit hall's face where the yellow key is found.
    {"YELLOW_DOOR",
     {"YellowLock", {-6.75f, 1.2f, 17.6f}, {0.2f, 0.4f, 0.3f}, kYellow, false, true}},
};

const TwinLockSpec kTwins[] = {
    {"Green_Lock", {-13.6f, 1.2f, -4.3f}},
    {"Red_Lock", {-7.3f, 1.2f, 1.4f}},
    {"Blue_Lock", {6.7f, 1.2f, 1.4f}},
};

// The finished looks stand hidden until their fixture is used; none of them blocks the walk or
// the focus ray.
const PropSpec kProps[] = {
    {"Wall_Yellow_Lintel", {-7, 3.5f, 17}, {0.35f, 1, 2.4f}, kWall, true, true},
    {"Plank_Placed", {-13.5f, 0.05f, 6}, {1, 0.1f, 3}, kWood, false, false},
    {"Circus_Board_Screen", {19.97f, 1.5f, 4}, {0.03f, 0.7f, 1.1f}, kBroken, false, true},
    {"Escape_Board_Screen", {3, 1.5f, 19.97f}, {1.1f, 0.7f, 0.03f}, kBroken, false, true},
    {"WaterGun_Stand", {16, 0.3f, 14}, {0.6f, 0.6f, 0.6f}, kMetal, false, true},
    {"Placed_WaterGun", {16, 1.45f, 14}, {0.25f, 0.35f, 0.5f}, kBlue, false, false},
    {"WaterSplach", {16, 1.8f, 15}, {0.6f, 0.6f, 0.1f}, kWater, false, false},
    // The code note waits in a glass case until the water gun has been put on its stand.
    {"Door_Code_ShowOff", {-16, 0.3f, 17}, {0.6f, 0.6f, 0.6f}, kGlass, false, true},
    {"Mallet_Tower", {3, 2, 8.6f}, {0.4f, 4, 0.2f}, kWood, false, true},
    {"Placed_Mallet", {3, 1.05f, 8}, {0.3f, 0.3f, 0.8f}, kWood, false, false},
    // Where the reward hammer will lie; it looks the part but cannot be taken.
    {"FakeHammer", {-3, 0.075f, 13}, {0.2f, 0.15f, 0.5f}, kMetal, false, true},
    {"Mallet_Light1", {2.7f, 3.8f, 8.5f}, {0.2f, 0.2f, 0.1f}, kLamp, false, true},
    {"Mallet_Light2", {3.3f, 3.8f, 8.5f}, {0.2f, 0.2f, 0.1f}, kLamp, false, true},
};

const HintZoneSpec kZones[] = {
    {"Plank_Bubble", {-13.5f, 1, 4}, {4, 2, 6}, {-13.5f, 1.6f, 6}},
    {"Circus_Board_Bubble", {17.5f, 1, 4}, {5, 2, 4}, {19.5f, 2.4f, 4}},
    {"Escape_Board_Bubble", {3, 1, 17}, {4, 2, 5}, {3, 2.3f, 19.6f}},
    {"WaterGun_Bubble", {16, 1, 12.5f}, {4, 2, 4}, {16, 2.2f, 14}},
    {"Mallet_Bubble", {3, 1, 6}, {4, 2, 4}, {3, 2, 8}},
};

}  // namespace

std::span<const PieceSpec> DoorPieces() {
  return kPieces;
}
std::span<const TwinLockSpec> TwinLocks() {
  return kTwins;
}
std::span<const PropSpec> FixtureProps() {
  return kProps;
}
std::span<const HintZoneSpec> HintZones() {
  return kZones;
}
Vec3 CircusRideOrigin() {
  return {43.82f, -8.83f, -26.24f};
}
Vec3 CircusCarsStart() {
  return {-26.82f, 9.33f, 28.5f};
}

}  // namespace scenes::level
