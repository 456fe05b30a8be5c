// Soft light and soft dark: every lamp and bulb has its halo, every figure and item its shadow
// on the ground, drawn blended so they blur into what is behind them.
#include "scenes/carnival/glow_and_shadow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/item_catalogue.h"
#include "platform/render.h"
#include "scenes/carnival/carnival_layout.h"
#include "tests/support/level_session.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The world positions of every vertex drawn with a material of this name.
std::vector<Vec3> Drawn(platform::Scene& scene, const std::string& material) {
  // The vertices go from each mesh's local space to world space here, so callers can compare them
  // directly with the layout's positions.
  std::vector<Vec3> out;
  scene.ForEachComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
    // The material's name must match in full; a renderer with no material is skipped.
    if (!r.material || r.material->name != material) return;
    auto* f = r.gameObject()->GetComponent<platform::MeshFilter>();
    if (!f || !f->mesh) return;
    for (Vec3 v : f->mesh->vertices) out.push_back(r.transform()->TransformPoint(v));
  });
  return out;
}

// The limit is strict and an empty list gives false, so a halo that is missing fails the test in
// the same way as one that is misplaced.
bool AnyNear(const std::vector<Vec3>& points, Vec3 at, float within) {
  for (Vec3 p : points)
    if (platform::Distance(p, at) < within) return true;
  return false;
}

// The colours are indexed by vertex below, so the two lists must first be shown to be equally
// long.
TEST(SoftDisc, FadesFromItsMiddleToNothingAtTheRimOnBothFaces) {
  const platform::Mesh m = scenes::carnival::SoftDisc(0.5f, 12, {0, 0, 0}, 0.6f);
  ASSERT_EQ(m.vertices.size(), m.colors.size());
  int up = 0, down = 0;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const float r = m.vertices[i].Magnitude();
    // A vertex within 0.0001 of the origin counts as the middle and must carry the full 0.6 alpha;
    // each other one must be at exactly 0, so the fade comes from blending across the triangles.
    EXPECT_FLOAT_EQ(m.colors[i].a, r < 1e-4f ? 0.6f : 0.0f);
    (m.normals[i].y > 0 ? up : down)++;
  }
  EXPECT_EQ(up, down) << "seen from above and below alike";
}

class GlowAndShadow : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { s.Boot(GetParam()); }
  level_test::LevelSession s;
};

TEST_P(GlowAndShadow, EveryLampAndBulbStringHasItsHalo) {
  const auto warm = Drawn(s.runner.scene(), "HaloWarm");
  const auto red = Drawn(s.runner.scene(), "HaloRed");
  ASSERT_FALSE(warm.empty());
  ASSERT_FALSE(red.empty());
  for (const scenes::carnival::LampSpec& l : scenes::carnival::Lamps())
    EXPECT_TRUE(AnyNear(warm, l.position + Vec3{0, 3.32f, 0}, 1.05f))
        << "lamp at " << l.position.x << " " << l.position.z;
  // A string may glow warm or red, so either halo will do. The point tested is the midpoint
  // lowered by the sag: ends at (0, 4, 0) and (10, 4, 0) with a sag of 0.5 give (5, 3.5, 0).
  for (const scenes::carnival::BulbStringSpec& b : scenes::carnival::BulbStrings()) {
    const Vec3 middle = (b.from + b.to) * 0.5f - Vec3{0, b.sag, 0};
    EXPECT_TRUE(AnyNear(warm, middle, 1.0f) || AnyNear(red, middle, 1.0f))
        << "string over " << middle.x << " " << middle.z;
  }
  s.runner.scene().ForEachComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that takes in both halo materials. The two assertions above ensure there is something to
    // check.
    if (!r.material || r.material->name.rfind("Halo", 0) != 0) return;
    EXPECT_LT(r.material->color.a, 0.999f) << "blended";
    EXPECT_GT(r.material->emission.r, 0.5f) << "a glow of its own";
  });
}

TEST_P(GlowAndShadow, FiguresAndItemsStandOnASoftShadow) {
  const bool thirdPerson = GetParam() == scenes::level::kThirdPersonIndex;
  std::vector<std::string> owners = {"Vudi", "Dozara"};
  if (thirdPerson) owners.push_back("Avatar");
  for (const game::ItemInfo& info : game::kItems) owners.push_back(info.object);
  // Shadows are found by name, the owner's followed by "_Shadow", so renaming either object breaks
  // the lookup.
  for (const std::string& owner : owners) {
    SCOPED_TRACE(owner);
    GameObject* shadow = s.runner.FindAny(owner + "_Shadow");
    ASSERT_NE(shadow, nullptr);
    auto* r = shadow->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_LT(r->material->color.a, 0.999f);
    // The three channels together stay under 0.01, which is as good as black; the softness has to
    // come from alpha.
    EXPECT_LT(r->material->color.r + r->material->color.g + r->material->color.b, 0.01f);
    EXPECT_EQ(shadow->GetComponent<platform::Collider>(), nullptr);
    // Flat on the floor at the feet of what casts it.
    const Vec3 base = shadow->transform()->parent()->position();
    const Vec3 at = shadow->transform()->position();
    // The shadow lies 2 cm above its parent's origin, give or take 1 mm, which holds only while
    // that origin is at the feet.
    EXPECT_NEAR(at.y - base.y, 0.02f, 1e-3f);
    EXPECT_NEAR(at.x, base.x, 1e-3f);
    EXPECT_NEAR(at.z, base.z, 1e-3f);
  }
  if (!thirdPerson) {
    EXPECT_EQ(s.runner.FindAny("Avatar_Shadow"), nullptr) << "no avatar drawn";
  }
}

TEST(AvatarShadow, StaysOnTheGroundUnderAJumpAndShrinks) {
  level_test::LevelSession s;
  s.Boot(scenes::level::kThirdPersonIndex);
  for (const char* chaser : {"Vudi", "Dozara"})
    if (GameObject* g = s.runner.FindAny(chaser)) g->SetActive(false);
  // The resting height and width are read after these frames and serve as the baseline for
  // everything below.
  s.runner.Frames(5);
  platform::Transform* shadow = s.Get("Avatar_Shadow").transform();
  platform::Transform* player = s.Get("Player").transform();
  const float ground = shadow->position().y;
  const float wide = shadow->lossyScale().x;
  const platform::Vec2 jump = s.runner.CenterOf("Jump_Button");
  // The press and the release use the same pointer id, 3, so they form one touch held for six
  // frames.
  s.runner.PointerDown(3, jump);
  s.runner.Frames(6);
  s.runner.PointerUp(3, jump);
  s.runner.Seconds(0.3f);
  // This one is an assertion because the two checks after it would say nothing about a jump if the
  // player had not left the ground.
  ASSERT_GT(player->position().y, ground + 0.5f) << "in the air";
  EXPECT_NEAR(shadow->position().y, ground, 0.01f);
  EXPECT_LT(shadow->lossyScale().x, wide);
  s.runner.Seconds(1.5f);
  EXPECT_NEAR(shadow->lossyScale().x, wide, 1e-3f) << "back on the ground";
}

INSTANTIATE_TEST_SUITE_P(BothLevels, GlowAndShadow,
                         testing::Values(scenes::level::kThirdPersonIndex,
                                         scenes::level::kFirstPersonIndex));

}  // namespace
