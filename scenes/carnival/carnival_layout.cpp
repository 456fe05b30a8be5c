#include "scenes/carnival/carnival_layout.h"

#include <algorithm>
#include <cmath>

namespace scenes::carnival {

namespace {

using platform::Color;
using platform::Vec3;

// This palette is private to the file. The rides keep their own kRed and kGold with slightly
// different values, so a change here doesn't reach them.
constexpr Color kCream{0.93f, 0.86f, 0.7f};
constexpr Color kRed{0.72f, 0.1f, 0.12f};
constexpr Color kBlue{0.14f, 0.24f, 0.62f};
constexpr Color kYellow{0.9f, 0.72f, 0.16f};
constexpr Color kGreen{0.16f, 0.45f, 0.22f};
constexpr Color kPurple{0.4f, 0.16f, 0.48f};
constexpr Color kGold{0.8f, 0.62f, 0.22f};
constexpr Color kWhite{0.88f, 0.88f, 0.86f};
constexpr Color kOrange{0.86f, 0.42f, 0.1f};
constexpr Color kBrown{0.38f, 0.26f, 0.16f};
constexpr Color kGrey{0.42f, 0.4f, 0.38f};

// The block-out's rooms, from the hub where the player starts to the closet at the end.
const Area kAreas[] = {
    {"Hub", {-20, -20}, {20, -4}, {0.15f, 0.17f, 0.1f}, kRed, kCream},
    {"WestRoom", {-20, -4}, {-7, 14}, {0.16f, 0.14f, 0.1f}, kBlue, kYellow},
    {"MiddleRoom", {-7, -4}, {7, 10}, {0.13f, 0.16f, 0.11f}, kGreen, kCream},
    {"EastRoom", {7, -4}, {20, 20}, {0.15f, 0.14f, 0.12f}, kPurple, kGold},
    {"ExitHall", {-7, 10}, {7, 20}, {0.15f, 0.13f, 0.11f}, kRed, kWhite},
    {"Closet", {-20, 14}, {-7, 20}, {0.14f, 0.12f, 0.1f}, kBrown, kGrey},
};

// Booths stand against the walls, their counters facing into the room, clear of every item, door
// and fixture.
const BoothSpec kBooths[] = {
    {{-6, 0, -19.2f}, 0, 3, kRed, kCream, true},
    {{3, 0, -19.2f}, 0, 3, kBlue, kYellow, true},
    {{14, 0, -19.2f}, 0, 3.5f, kGreen, kCream, true},
    {{19.2f, 0, -12}, -90, 3, kPurple, kGold, true},
    {{-19.2f, 0, 10}, 90, 3, kOrange, kCream, true},
    {{-4, 0, -3.2f}, 0, 3, kRed, kWhite, true},
    {{-6.2f, 0, 6}, 90, 3, kBlue, kCream, false},
    {{11, 0, 19.2f}, 180, 3.5f, kYellow, kRed, true},
    {{19.2f, 0, -1}, -90, 3, kGreen, kYellow, true},
};

constexpr Color kWarm{1.0f, 0.74f, 0.45f};
constexpr Color kPale{0.95f, 0.85f, 0.7f};
// Short reach and bright: each post throws a pool a few metres across on the ground, and the
// ground between two posts is left to the moon and the ambient.
const LampSpec kLamps[] = {
    {{-16, 0, -8}, kWarm, 8.5f, 3.4f}, {{-2, 0, -11}, kWarm, 8.5f, 3.4f},
    {{8, 0, -16}, kWarm, 8.5f, 3.4f},  {{16, 0, -6}, kWarm, 8.5f, 3.4f},
    {{-18, 0, -1}, kWarm, 8.5f, 3.3f}, {{-9, 0, 5}, kWarm, 8.5f, 3.3f},
    {{-17, 0, 12}, kWarm, 8.5f, 3.3f}, {{-5, 0, 0}, kPale, 8.5f, 3.3f},
    {{5, 0, 4}, kPale, 8.5f, 3.3f},    {{9, 0, 0}, kWarm, 8.5f, 3.3f},
    {{18, 0, 8}, kWarm, 8.5f, 3.3f},   {{10, 0, 16}, kWarm, 8.5f, 3.3f},
    {{-5, 0, 15}, kPale, 8.5f, 3.4f},  {{2, 0, 12}, kPale, 8.5f, 3.4f},
    {{-9, 0, 16}, kWarm, 8, 3.2f},     {{-16, 0, -17.5f}, kWarm, 8.5f, 3.3f},
};

constexpr float kTop = 3.6f;  // where a lamp post's arm holds the string
// Ends at kTop repeat the x and z of a lamp above and must follow if that lamp moves. The ends at
// 3.9 are instead fixed near the yard's corners, about 0.4 in from the edge.
const BulbStringSpec kStrings[] = {
    {{-16, kTop, -8}, {-2, kTop, -11}, 0.6f, 14},
    {{-2, kTop, -11}, {8, kTop, -16}, 0.5f, 11},
    {{8, kTop, -16}, {16, kTop, -6}, 0.6f, 13},
    {{-18, kTop, -1}, {-9, kTop, 5}, 0.5f, 11},
    {{-9, kTop, 5}, {-17, kTop, 12}, 0.5f, 11},
    {{-5, kTop, 0}, {5, kTop, 4}, 0.5f, 11},
    {{9, kTop, 0}, {18, kTop, 8}, 0.5f, 12},
    {{18, kTop, 8}, {10, kTop, 16}, 0.5f, 11},
    {{-5, kTop, 15}, {2, kTop, 12}, 0.4f, 8},
    {{-9, kTop, 16}, {-19.5f, 3.9f, 19.6f}, 0.4f, 11},
    {{-16, kTop, -8}, {-19.6f, 3.9f, -19.6f}, 0.5f, 12},
    {{16, kTop, -6}, {19.6f, 3.9f, -19.6f}, 0.5f, 14},
};

// A height above zero means stacked: the bale at 0.7 lies across the two before it, and the crate
// at 0.8 on the pair at z = 15 and 16.1. The turn is not passed on for barrels.
const PropSpec kProps[] = {
    {PropSpec::HayBale, {-18.5f, 0, -18.6f}, 10},
    {PropSpec::HayBale, {-16.9f, 0, -18.9f}, -5},
    {PropSpec::HayBale, {-17.8f, 0.7f, -18.7f}, 80},
    {PropSpec::Crate, {18.5f, 0, -18.5f}, 15},
    {PropSpec::Barrel, {17.4f, 0, -18.8f}, 0},
    {PropSpec::HayBale, {-18.7f, 0, -5.4f}, 90},
    {PropSpec::HayBale, {-19, 0, -2.8f}, 85},
    {PropSpec::Crate, {-8, 0, 13}, 0},
    {PropSpec::Crate, {-8.3f, 0, 11.9f}, 20},
    {PropSpec::Barrel, {-19, 0, 4}, 0},
    {PropSpec::Barrel, {6.2f, 0, -3.2f}, 0},
    {PropSpec::Crate, {-6, 0, 9.2f}, 10},
    {PropSpec::HayBale, {19, 0, 18.8f}, 0},
    {PropSpec::HayBale, {8.3f, 0, 19}, 90},
    {PropSpec::Crate, {8, 0, -3.2f}, 30},
    {PropSpec::Crate, {-6.2f, 0, 19.2f}, 5},
    {PropSpec::Barrel, {6.2f, 0, 10.8f}, 0},
    {PropSpec::Crate, {-19, 0, 15}, 0},
    {PropSpec::Crate, {-18.9f, 0, 16.1f}, 15},
    {PropSpec::Crate, {-19, 0.8f, 15.4f}, 40},
    {PropSpec::Barrel, {-8, 0, 19.2f}, 0},
    {PropSpec::HayBale, {-14, 0, 19.3f}, 0},
};

// Gravel paths along the chain of doors, so the way on reads in the dark.
const PathSpec kPaths[] = {
    {{-13, -17.5f}, {-13, -4}, 2.2f}, {{-13, -12}, {12, -12}, 1.6f}, {{-13, -4}, {-13, 2}, 2.0f},
    {{-13, 2}, {-7, 2}, 2.0f},        {{-13, 2}, {-13, 10}, 1.6f},   {{-7, 2}, {7, 2}, 2.0f},
    {{0, 2}, {0, 7}, 1.4f},           {{7, 2}, {14, 2}, 2.0f},       {{14, 2}, {14, 14}, 2.0f},
    {{14, 14}, {7, 14}, 2.0f},        {{7, 14}, {0, 14}, 2.0f},      {{0, 14}, {0, 19.5f}, 2.2f},
    {{0, 17}, {-7, 17}, 2.0f},        {{-7, 17}, {-17, 17}, 1.8f},
};

// Each footprint clears the yard, which ends at 20 on every side: the first tent, centred at z =
// -35 with radius 11, comes no nearer than -24. The builder files them all under "Outside".
const TentSpec kTents[] = {
    {{0, 0, -35}, 11, 4, 15, 18, kRed, kCream},
    {{-27, 0, -28}, 7, 3.5f, 10, 12, kBlue, kYellow},
    {{27, 0, -29}, 8, 3.5f, 11, 14, kPurple, kCream},
    {{-34, 0, 2}, 8, 3.5f, 11, 14, kGreen, kWhite},
    {{34, 0, 4}, 7, 3.5f, 10, 12, kOrange, kWhite},
};

// The first cut of an area's ground, before tiles with too many lamps in reach are halved.
constexpr float kGroundTileSize = 14.0f;
// The ground is laid in cells of this size from each area's corner; a tile's edges fall on them.
constexpr float kGroundCell = 2.0f;

std::vector<YardLamp> MakeYardLamps() {
  std::vector<YardLamp> out;
  int i = 0;
  for (const BoothSpec& b : kBooths) {
    const Vec3 front =
        b.position + platform::Quat::AngleAxis(b.facing, Vec3::Up()) * Vec3{0, 2.6f, 0.9f};
    out.push_back({"Booth_Lamp_" + std::to_string(++i), front, {1, 0.72f, 0.42f}, 6.5f, 1.1f});
  }
  i = 0;
  for (const LampSpec& l : kLamps)
    out.push_back({"Lamp_" + std::to_string(++i), l.position + Vec3{0, 3.3f, 0}, l.light, l.range,
                   l.intensity});
  out.push_back(
      {"TicketBooth_Lamp", TicketBooth() + Vec3{0, 1.8f, -1.4f}, {1, 0.8f, 0.5f}, 6, 1.2f});
  out.push_back({"WaterGun_Lamp", {16, 3.2f, 18.6f}, {0.7f, 0.85f, 1}, 6, 1.0f});
  return out;
}

// What may stand on a tile: the ground with its paths' gravel, or the decor with its booths'
// awnings and the fences' boards reaching past its edges and up to the fences' points.
struct TileReach {
  float overhang, height;
};
constexpr TileReach kGroundReach{kGroundTileOverhang, 0.01f};
constexpr TileReach kDecorReach{kDecorTileOverhang, kDecorTileHeight};

int LampsReachingTile(const GroundTile& t, TileReach r) {
  const float m = r.overhang;
  return LampsReaching({t.min.x - m, 0, t.min.y - m}, {t.max.x + m, r.height, t.max.y + m});
}

// Halves a tile across its longer side, on a cell's edge, until no piece has too many lamps in
// reach (or a piece is one cell).
void CutTile(const GroundTile& t, TileReach r, std::vector<GroundTile>* out) {
  const float w = t.max.x - t.min.x, d = t.max.y - t.min.y;
  const bool acrossX = w >= d;
  const float length = acrossX ? w : d;
  if (LampsReachingTile(t, r) <= kLampsPerObject || length <= kGroundCell + 1e-3f) {
    out->push_back(t);
    return;
  }
  const float start = acrossX ? t.min.x : t.min.y;
  const float origin = acrossX ? t.area->min.x : t.area->min.y;
  float cut = origin + kGroundCell * std::round((start + length * 0.5f - origin) / kGroundCell);
  cut = std::clamp(cut, start + kGroundCell, start + length - kGroundCell);
  GroundTile a = t, b = t;
  a.name += "a";
  b.name += "b";
  (acrossX ? a.max.x : a.max.y) = cut;
  (acrossX ? b.min.x : b.min.y) = cut;
  CutTile(a, r, out);
  CutTile(b, r, out);
}

std::vector<GroundTile> MakeDecorTiles() {
  std::vector<GroundTile> out;
  for (const Area& a : kAreas)
    CutTile({std::string(a.name) + "_Decor", &a, a.min, a.max}, kDecorReach, &out);
  return out;
}

const GroundTile* TileAt(std::span<const GroundTile> tiles, Vec3 p) {
  const char* area = AreaAt(p);
  for (const GroundTile& t : tiles)
    if (t.area->name == std::string(area) && p.x >= t.min.x && p.x <= t.max.x && p.z >= t.min.y &&
        p.z <= t.max.y)
      return &t;
  return nullptr;
}

std::vector<GroundTile> MakeGroundTiles() {
  std::vector<GroundTile> out;
  for (const Area& a : kAreas) {
    const int nx = int(std::ceil((a.max.x - a.min.x) / kGroundTileSize - 1e-3f));
    const int nz = int(std::ceil((a.max.y - a.min.y) / kGroundTileSize - 1e-3f));
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < nz; ++j) {
        // Tiles of the first cut also end on the cells' edges.
        auto edge = [](float lo, float hi, int k, int n) {
          if (k == n) return hi;
          return std::min(
              hi, lo + kGroundCell * std::round((hi - lo) * float(k) / float(n) / kGroundCell));
        };
        GroundTile t;
        t.area = &a;
        t.name = nx <= 1 && nz <= 1
                     ? std::string(a.name)
                     : std::string(a.name) + "_" + std::to_string(i) + "_" + std::to_string(j);
        t.min = {edge(a.min.x, a.max.x, i, nx), edge(a.min.y, a.max.y, j, nz)};
        t.max = {edge(a.min.x, a.max.x, i + 1, nx), edge(a.min.y, a.max.y, j + 1, nz)};
        CutTile(t, kGroundReach, &out);
      }
  }
  return out;
}

}  // namespace

std::span<const YardLamp> YardLamps() {
  static const std::vector<YardLamp> lamps = MakeYardLamps();
  return lamps;
}

int LampsReaching(Vec3 lo, Vec3 hi) {
  int n = 0;
  for (const YardLamp& l : YardLamps()) {
    const Vec3 p = l.position;
    const Vec3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                       std::clamp(p.z, lo.z, hi.z)};
    if ((p - nearest).Magnitude() < l.range) ++n;
  }
  return n;
}

std::span<const GroundTile> GroundTiles() {
  static const std::vector<GroundTile> tiles = MakeGroundTiles();
  return tiles;
}

const GroundTile* GroundTileAt(Vec3 p) {
  return TileAt(GroundTiles(), p);
}

std::span<const GroundTile> DecorTiles() {
  static const std::vector<GroundTile> tiles = MakeDecorTiles();
  return tiles;
}

const GroundTile* DecorTileAt(Vec3 p) {
  return TileAt(DecorTiles(), p);
}

// The span views an array that lives for the whole run, so pointers to its rows and names may be
// kept.
std::span<const Area> Areas() {
  return kAreas;
}

// Edges are inclusive and the first match wins, so the table's order settles shared borders: (-7,
// 12) lies on both WestRoom and ExitHall and comes out as WestRoom. The height is ignored.
const char* AreaAt(Vec3 p) {
  for (const Area& a : kAreas)
    if (p.x >= a.min.x && p.x <= a.max.x && p.z >= a.min.y && p.z <= a.max.y) return a.name;
  return "Outside";
}

std::span<const BoothSpec> Booths() {
  return kBooths;
}
std::span<const LampSpec> Lamps() {
  return kLamps;
}
std::span<const BulbStringSpec> BulbStrings() {
  return kStrings;
}
std::span<const PropSpec> Props() {
  return kProps;
}
std::span<const PathSpec> Paths() {
  return kPaths;
}
std::span<const TentSpec> Tents() {
  return kTents;
}
// At 6 degrees a second the wheel takes a minute to turn once.
RideSpec FerrisWheel() {
  return {{22, 0, 37}, 11, 6, 0};
}
// At 18 degrees a second, one turn takes 20 seconds.
RideSpec Carousel() {
  return {{-26, 0, 27}, 8, 18, 0};
}
// The booth's geometry, sign and lamp all start from this point and move together.
Vec3 TicketBooth() {
  return {5.6f, 0, 18.5f};
}
// Must be of unit length, as the sky multiplies it by the moon's distance. It points about 30
// degrees above the horizon, and the moonlight shines along its opposite, so the disc and the
// light agree.
Vec3 MoonDirection() {
  return Vec3{-0.35f, 0.5f, 0.8f}.Normalized();
}

}  // namespace scenes::carnival
