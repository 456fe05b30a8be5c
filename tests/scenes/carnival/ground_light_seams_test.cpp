// The lamps' pools run across the ground's tiles without an edge: each tile is lit by every lamp
// that reaches it, so the light on either side of a border is the same light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/draw/draw_list_builder.h"
#include "engine/draw/null_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_layout.h"
#include "tests/support/scene_probe.h"

namespace {

using engine::draw::FrameLists;
using engine::draw::PointLight;
using platform::Vec3;
using scenes::carnival::GroundTile;

// The lamps reaching a box, worked out here on their own from the layout's lamps.
int LampsOver(Vec3 lo, Vec3 hi) {
  int n = 0;
  for (const scenes::carnival::YardLamp& l : scenes::carnival::YardLamps()) {
    const Vec3 p = l.position;
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < l.range) ++n;
  }
  return n;
}

TEST(GroundTiles, CoverEachAreaAndNoneIsInReachOfMoreLampsThanTheRendererLightsItWith) {
  ASSERT_LE(scenes::carnival::kLampsPerObject, engine::draw::kMaxPointLights);
  for (const scenes::carnival::Area& a : scenes::carnival::Areas()) {
    SCOPED_TRACE(a.name);
    float covered = 0;
    for (const GroundTile& t : scenes::carnival::GroundTiles()) {
      if (t.area != &a) continue;
      covered += (t.max.x - t.min.x) * (t.max.y - t.min.y);
      EXPECT_GE(t.min.x, a.min.x);
      EXPECT_GE(t.min.y, a.min.y);
      EXPECT_LE(t.max.x, a.max.x);
      EXPECT_LE(t.max.y, a.max.y);
      const float m = scenes::carnival::kGroundTileOverhang;
      EXPECT_LE(LampsOver({t.min.x - m, 0, t.min.y - m}, {t.max.x + m, 0.01f, t.max.y + m}),
                engine::draw::kMaxPointLights)
          << t.name;
      // A point of the tile is drawn on it.
      const GroundTile* at =
          scenes::carnival::GroundTileAt({(t.min.x + t.max.x) / 2, 0, (t.min.y + t.max.y) / 2});
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(at->name, t.name);
    }
    EXPECT_NEAR(covered, (a.max.x - a.min.x) * (a.max.y - a.min.y), 1e-2f)
        << "no gaps, no overlaps";
  }
}

// What the renderer's lamps give a point of flat ground, as a luminance: the falloff and the
// angle the vertex shader works out.
double GroundLight(const FrameLists& lists, const std::vector<int>& lights, Vec3 p) {
  double sum = 0;
  for (int i : lights) {
    const PointLight& l = lists.pointLights[size_t(i)];
    const Vec3 to = l.position - p;
    const double d2 = double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z;
    const double x = std::clamp(1.0 - d2 / (double(l.range) * l.range), 0.0, 1.0);
    const double lambert = std::max(double(to.y) / std::sqrt(std::max(d2, 1e-6)), 0.0);
    sum += (0.2126 * l.color.x + 0.7152 * l.color.y + 0.0722 * l.color.z) * lambert * x * x;
  }
  return sum;
}

class GroundLightSeams : public testing::TestWithParam<int> {
 protected:
  // The level two frames in, drawn from high above the yard, where every tile is in view.
  const FrameLists& LookDown() {
    runner.Boot(GetParam());
    runner.Frames(2);
    testing_support::LookDownOnTheYard(runner.scene());
    runner.Frames(1);
    return runner.drawn().last();
  }

  app::Runner runner;
};

// Seen from high above the yard, every tile of the ground is drawn; along each border between
// two tiles, the light just on one side differs from the light just on the other by no more
// than the light changes over the next two metres inside either tile.
TEST_P(GroundLightSeams, NoBorderBetweenTilesIsABrighterStepThanTheGroundBesideIt) {
  const FrameLists& lists = LookDown();
  ASSERT_TRUE(lists.hasWorld);

  std::map<std::string, std::vector<int>> lightsOf;
  for (const engine::draw::MeshDraw& d : lists.opaque) {
    if (!d.source || !d.surface.material || d.surface.material->name != "Ground") continue;
    lightsOf[d.source->name].assign(lists.chosenLights.begin() + d.lightsFirst,
                                    lists.chosenLights.begin() + d.lightsFirst + d.lightCount);
  }
  const auto tiles = scenes::carnival::GroundTiles();
  for (const GroundTile& t : tiles)
    ASSERT_EQ(lightsOf.count(t.name + "_Ground"), 1u) << t.name << " is drawn";

  const float inside = 2.0f, step = 0.25f;
  int borders = 0;
  for (const GroundTile& a : tiles)
    for (const GroundTile& b : tiles) {
      if (&a == &b) continue;
      // b's west edge on a's east edge, or b's south edge on a's north edge.
      for (int axis = 0; axis < 2; ++axis) {
        const float aEnd = axis == 0 ? a.max.x : a.max.y, bStart = axis == 0 ? b.min.x : b.min.y;
        if (std::abs(aEnd - bStart) > 1e-3f) continue;
        const float lo = std::max(axis == 0 ? a.min.y : a.min.x, axis == 0 ? b.min.y : b.min.x);
        const float hi = std::min(axis == 0 ? a.max.y : a.max.x, axis == 0 ? b.max.y : b.max.x);
        if (hi - lo < step) continue;
        ++borders;
        const auto& la = lightsOf[a.name + "_Ground"];
        const auto& lb = lightsOf[b.name + "_Ground"];
        double worst = 0, worstAt = 0;
        for (float s = lo + step * 0.5f; s < hi; s += step) {
          auto point = [&](float across) {
            return axis == 0 ? Vec3{across, 0.005f, s} : Vec3{s, 0.005f, across};
          };
          const double onA = GroundLight(lists, la, point(aEnd));
          const double onB = GroundLight(lists, lb, point(aEnd));
          const double withinA = std::abs(onA - GroundLight(lists, la, point(aEnd - inside)));
          const double withinB = std::abs(onB - GroundLight(lists, lb, point(aEnd + inside)));
          const double excess = std::abs(onA - onB) - std::max(withinA, withinB);
          if (excess > worst) {
            worst = excess;
            worstAt = s;
          }
        }
        EXPECT_LE(worst, 1e-4) << "between " << a.name << " and " << b.name << " at "
                               << (axis == 0 ? "z " : "x ") << worstAt;
      }
    }
  EXPECT_GT(borders, 0);
}

// The same for the fences, booths and lamp posts standing in the areas, and the ground: every
// lamp that reaches a piece of them lights it, so no lamp's light stops at a piece's edge.
TEST_P(GroundLightSeams, EveryPieceOfTheAreasIsLitByEveryLampThatReachesIt) {
  const FrameLists& lists = LookDown();
  std::map<std::string, int> piecesOf;
  for (const auto& tiles : {scenes::carnival::GroundTiles(), scenes::carnival::DecorTiles()})
    for (const GroundTile& t : tiles) piecesOf[t.name + "_"] = 0;
  for (const auto* list : {&lists.opaque, &lists.blended})
    for (const engine::draw::MeshDraw& d : *list) {
      if (!d.source) continue;
      const std::string& name = d.source->name;
      const auto tile = piecesOf.find(name.substr(0, name.rfind('_') + 1));
      if (tile == piecesOf.end()) continue;
      ++tile->second;
      auto* filter = d.source->GetComponent<platform::MeshFilter>();
      ASSERT_TRUE(filter && filter->mesh);
      Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (Vec3 v : filter->mesh->vertices) {
        const Vec3 w = d.source->transform()->TransformPoint(v);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
      }
      int reaching = 0;
      for (const PointLight& l : lists.pointLights) {
        const Vec3 p = l.position;
        const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
        const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
        const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < l.range - 1e-3f) ++reaching;
      }
      EXPECT_LE(reaching, engine::draw::kMaxPointLights) << name;
      EXPECT_GE(d.lightCount, std::min(reaching, engine::draw::kMaxPointLights)) << name;
    }
  // Every ground tile is drawn, and decor stands on some tile of every area.
  for (const GroundTile& t : scenes::carnival::GroundTiles())
    EXPECT_GT(piecesOf[t.name + "_"], 0) << t.name;
  for (const scenes::carnival::Area& a : scenes::carnival::Areas()) {
    int decor = 0;
    for (const GroundTile& t : scenes::carnival::DecorTiles())
      if (t.area == &a) decor += piecesOf[t.name + "_"];
    EXPECT_GT(decor, 0) << a.name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, GroundLightSeams, testing::Values(4, 5));

}  // namespace
