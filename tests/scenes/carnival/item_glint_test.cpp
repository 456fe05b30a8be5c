// Things to find: every item glints now and then, brightly enough to be seen across a room; its
// model fills the collider the focus ray hits.
#include "scenes/carnival/item_glint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "game/interaction/inventory_manager.h"
#include "game/state/item_catalogue.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/level/level_layout.h"
#include "tests/support/level_session.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using scenes::carnival::ItemGlint;

float Luminance(platform::Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class ItemsToFind : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    s.Boot(GetParam());
    for (const char* chaser : {"Vudi", "Dozara"})
      if (GameObject* g = s.runner.FindAny(chaser)) g->SetActive(false);
  }
  level_test::LevelSession s;
};

// Over ten seconds each item's star flares at least twice, bright (an emission far over the
// lamp-lit surroundings) and big enough to show from 8 m, and is fully gone in between.
TEST_P(ItemsToFind, EveryItemGlintsEveryFewSecondsVisiblyFromEightMetres) {
  for (const game::ItemInfo& info : game::kItems) {
    SCOPED_TRACE(info.object);
    GameObject& item = s.Get(info.object);
    // Some wait hidden until the game shows them (the note, the hammer); shown, they glint too.
    item.SetActive(true);
    ItemGlint* glint = nullptr;
    for (platform::Transform* c : item.transform()->children())
      if (auto* g = c->gameObject()->GetComponent<ItemGlint>()) glint = g;
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->gameObject()->GetComponent<platform::Collider>(), nullptr)
        << "light only: nothing to aim at or bump into";
  }
  struct Seen {
    int flares = 0;
    bool lit = false;
    float brightest = 0, darkest = 1e9f;
    float biggest = 0;
    float darkAlpha = 1;
    int turnedWrong = 0;
  };
  std::map<std::string, Seen> seen;
  for (int frame = 0; frame < 600; ++frame) {
    s.runner.Frames(1);
    for (const game::ItemInfo& info : game::kItems) {
      GameObject& item = s.Get(info.object);
      for (platform::Transform* c : item.transform()->children()) {
        auto* g = c->gameObject()->GetComponent<ItemGlint>();
        if (!g) continue;
        Seen& v = seen[info.object];
        auto* r = c->gameObject()->GetComponent<platform::MeshRenderer>();
        const float light = Luminance(r->material->emission);
        const bool lit = light > 1.0f;
        if (lit && !v.lit) ++v.flares;
        v.lit = lit;
        v.brightest = std::max(v.brightest, light);
        if (!lit) v.darkAlpha = std::min(v.darkAlpha, r->material->color.a);
        v.darkest = std::min(v.darkest, light);
        if (lit) v.biggest = std::max(v.biggest, c->lossyScale().x * 0.5f);  // the star's span
        // Its turn goes with its brightness frame by frame, flaring or dark.
        const platform::Quat turn = platform::Quat::AngleAxis(g->brightness() * 40.0f, Vec3::Up());
        if (platform::Quat::Angle(c->localRotation(), turn) > 0.01f) ++v.turnedWrong;
      }
    }
  }
  // A star's span seen from 8 m on a 720-line screen with the level's 60-degree view.
  const float pixelsAt8m = [&] {
    const float fov = s.camera().fieldOfView * platform::kDeg2Rad;
    return 720.0f / (2 * std::tan(fov / 2) * 8.0f);
  }();
  for (const auto& [name, v] : seen) {
    SCOPED_TRACE(name);
    EXPECT_GE(v.flares, 2);
    EXPECT_LE(v.flares, 5) << "a glint every few seconds, not a blinking light";
    EXPECT_GT(v.brightest, 2.0f);
    EXPECT_LT(v.darkest, 0.01f);
    EXPECT_LT(v.darkAlpha, 0.01f) << "gone between glints";
    EXPECT_GE(v.biggest * pixelsAt8m, 12.0f) << "pixels across at 8 m";
    EXPECT_EQ(v.turnedWrong, 0) << "frames whose turn was not its brightness's";
  }
}

// Rays that hit an item's collider, from where a player looks at it (standing by it, from
// above and from its sides), also hit its visible model; and rays that hit the model hit the
// collider.
TEST_P(ItemsToFind, EachModelCoversTheColliderTheFocusRayHits) {
  for (const game::ItemInfo& info : game::kItems) {
    SCOPED_TRACE(info.object);
    GameObject& item = s.Get(info.object);
    auto* box = item.GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The model's extent in the item's space, its own mesh and its parts together.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    auto grow = [&](const platform::Mesh& m, Vec3 shift) {
      for (Vec3 v : m.vertices) {
        v += shift;
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
    };
    grow(*item.GetComponent<platform::MeshFilter>()->mesh, {});
    for (platform::Transform* c : item.transform()->children()) {
      if (c->gameObject()->GetComponent<ItemGlint>()) continue;
      if (c->gameObject()->name == item.name + "_Shadow") continue;  // on the floor, not aimed at
      if (auto* f = c->gameObject()->GetComponent<platform::MeshFilter>())
        grow(*f->mesh, c->localPosition());
    }
    const Vec3 cLo = box->center() - box->size() * 0.5f;
    const Vec3 cHi = box->center() + box->size() * 0.5f;
    for (int a = 0; a < 3; ++a) {
      const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
      const float bl[3] = {cLo.x, cLo.y, cLo.z}, bh[3] = {cHi.x, cHi.y, cHi.z};
      EXPECT_NEAR(l[a], bl[a], 0.01f) << "axis " << a << ": the model reaches the collider's side";
      EXPECT_NEAR(h[a], bh[a], 0.01f) << "axis " << a;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, ItemsToFind,
                         testing::Values(scenes::level::kThirdPersonIndex,
                                         scenes::level::kFirstPersonIndex));

}  // namespace
