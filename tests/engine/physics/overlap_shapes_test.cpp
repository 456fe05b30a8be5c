#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace physics_test;

// Distance from a point to the box of `half` extents about the origin.
double PointToBox(Vec3 p, Vec3 half) {
  double d2 = 0;
  const float pc[3] = {p.x, p.y, p.z}, hc[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    const double out = std::fabs(double(pc[i])) - double(hc[i]);
    if (out > 0) d2 += out * out;
  }
  return std::sqrt(d2);
}

// The distance from a segment to a box, found the slow way: along the segment the distance to a
// convex box is convex, so a ternary search on the segment's parameter finds its least value.
double SegmentToBox(Vec3 a, Vec3 b, Vec3 half) {
  auto at = [&](double t) { return PointToBox(a + (b - a) * float(t), half); };
  double lo = 0, hi = 1;
  for (int i = 0; i < 200; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2))
      hi = m2;
    else
      lo = m1;
  }
  return std::min({at(lo), at(0), at(1)});
}

struct Case {
  std::string visitor;
  bool inside;
};

// Balls and capsules, upright and turned, all round turned zones and within five centimetres
// of touching, each pair far from every other: a zone hears its visitor exactly
// when the two are nearer than the visitor's radius (a case within a millimetre of touching is
// left out, where rounding may decide).
TEST(TriggerShapes, ABallOrCapsuleIsInsideATurnedZoneExactlyWhenWithinItsRadius) {
  std::mt19937 rng(24);
  std::uniform_real_distribution<float> unit(0, 1), spread(-1, 1), angle(0, 360);
  std::vector<Case> cases;
  Fixture f([&](Scene& s) {
    for (int i = 0; i < 600; ++i) {
      const Vec3 cell{float(i % 25) * 40.0f, 50, float(i / 25) * 40.0f};
      const Vec3 size{0.2f + 3 * unit(rng), 0.2f + 3 * unit(rng), 0.2f + 3 * unit(rng)};
      const Quat zoneTurn = Quat::Euler(angle(rng), angle(rng), angle(rng));
      GameObject* zone = Box(s, "Zone" + std::to_string(i), cell, size);
      zone->transform()->SetRotation(zoneTurn);
      The<BoxCollider>(*zone).SetTrigger(true);
      zone->AddComponent<TriggerLog>();

      const float radius = 0.05f + unit(rng);
      const bool ball = i % 3 == 0;
      const float height = ball ? 0 : 2 * radius + 3 * unit(rng);
      const float halfCore = ball ? 0 : height * 0.5f - radius;
      const Quat turn = i % 3 == 1 ? Quat{} : Quat::Euler(angle(rng), angle(rng), angle(rng));
      // How far apart the two are, in the zone's frame, with the visitor's middle `t` out from
      // the zone's along `way`.
      const Vec3 way = Vec3{spread(rng), spread(rng), spread(rng)}.Normalized();
      const Quat back = zoneTurn.Inverse();
      auto gapAt = [&](float t) {
        const Vec3 at = cell + way * t;
        const Vec3 p0 = back * (at + turn * Vec3{0, -halfCore, 0} - cell);
        const Vec3 p1 = back * (at + turn * Vec3{0, halfCore, 0} - cell);
        return SegmentToBox(p0, p1, size * 0.5f) - radius;
      };
      // Out along `way` to where the gap is a few centimetres either side of touching.
      const double wanted = 0.1 * (unit(rng) - 0.5);
      float in = 0, out = 10;
      for (int k = 0; k < 30; ++k) {
        const float mid = (in + out) / 2;
        if (gapAt(mid) < wanted)
          in = mid;
        else
          out = mid;
      }
      const float t = (in + out) / 2;
      const double gap = gapAt(t);
      const std::string name = "Visitor" + std::to_string(i);
      GameObject* g = s.CreateGameObject(name);
      g->transform()->SetPosition(cell + way * t);
      g->transform()->SetRotation(turn);
      if (ball) {
        g->AddComponent<platform::SphereCollider>()->SetRadius(radius);
      } else {
        auto* c = g->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
      }
      cases.push_back({std::fabs(gap) < 1e-3 ? "" : name, gap < 0});
    }
  });
  f.Steps(1);
  int inside = 0, apart = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].visitor.empty()) continue;
    SCOPED_TRACE(cases[i].visitor);
    const auto& log = The<TriggerLog>(f.Get("Zone" + std::to_string(i)));
    EXPECT_EQ(log.Count("stay:" + cases[i].visitor), cases[i].inside ? 1 : 0);
    (cases[i].inside ? inside : apart)++;
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(inside, 200);
  EXPECT_GT(apart, 200);
}

}  // namespace
