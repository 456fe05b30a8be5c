/*
 * Checks what rays and sphere casts report: which collider is nearest, at what distance, and with
 * what point, normal and body. Small scenes with known geometry are built through Fixture, and the
 * expected distances follow from box faces, capsule tops and mesh slopes. Several tests change a
 * collider, transform or active flag after the scene is built and query again without a step in
 * between, so the queries have to see such changes at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"
#include "platform/render.h"

namespace {

using namespace physics_test;
using platform::LayerMask;
using platform::RaycastHit;

constexpr LayerMask kAll = platform::kAllLayers;
// Sets each bit except the layer's own: Without(1) is 0xFFFFFFFD. Two such masks are combined with
// &, which leaves out both layers.
constexpr LayerMask Without(int layer) {
  return ~(1u << layer);
}

// Boxes of size 1 in a row along +z; the ray starts at the origin and looks down the row.
struct Row : Fixture {
  // A box's near face lies 0.5 before its centre, so Masked at z = 3 is hit at 2.5 and Near at
  // 4.5. The two boxes in front of them start out inactive or disabled and must not block the ray.
  Row()
      : Fixture([](Scene& s) {
          Box(s, "Inactive", {0, 0, 1}, {1, 1, 1})->SetActive(false);
          The<BoxCollider>(*Box(s, "Disabled", {0, 0, 2}, {1, 1, 1})).SetEnabled(false);
          Box(s, "Masked", {0, 0, 3}, {1, 1, 1})->layer = 8;
          Box(s, "Near", {0, 0, 5}, {1, 1, 1});
          Box(s, "Far", {0, 0, 10}, {1, 1, 1});
        }) {}
};

TEST(Raycast, RespectsLengthMaskDisabledCollidersAndInactiveObjectsAndTakesTheNearest) {
  struct Case {
    const char* what;
    // May be null, which leaves the row as built.
    std::function<void(Row&)> change;
    float maxDistance;
    LayerMask mask;
    // An empty name means that no hit is expected, and the distance is then not looked at.
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {"the nearest of everything", nullptr, 20, kAll, "Masked", 2.5f},
      {"a layer left out of the mask", nullptr, 20, Without(8), "Near", 4.5f},
      {"just short of it", nullptr, 4.4f, Without(8), "", 0},
      {"just long enough", nullptr, 4.6f, Without(8), "Near", 4.5f},
      {"only a layer nobody is on", nullptr, 20, 1u << 9, "", 0},
      {"a collider switched on",
       [](Row& r) { The<BoxCollider>(r.Get("Disabled")).SetEnabled(true); }, 20, kAll, "Disabled",
       1.5f},
      {"an object activated", [](Row& r) { r.Get("Inactive").SetActive(true); }, 20, kAll,
       "Inactive", 0.5f},
      {"the nearest switched off",
       [](Row& r) { The<BoxCollider>(r.Get("Masked")).SetEnabled(false); }, 20, kAll, "Near", 4.5f},
      {"the nearest deactivated", [](Row& r) { r.Get("Masked").SetActive(false); }, 20, kAll,
       "Near", 4.5f},
      {"the nearest moved out of the way",
       [](Row& r) {
         r.Get("Masked").transform()->SetPosition({3, 0, 3});
       },
       20, kAll, "Near", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh row for each case keeps one case's change from reaching the next.
    Row row;
    row.Steps(1);
    // The change comes after the step and no other step follows, so the ray itself must pick it
    // up.
    if (c.change) c.change(row);
    RaycastHit hit;
    bool got = row.Ray({0, 0, 0}, {0, 0, 1}, c.maxDistance, &hit, c.mask);
    // A failure here ends the whole test, not just this case, since ASSERT returns from the test
    // body.
    ASSERT_EQ(got, c.expected[0] != 0);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z with unit length, so the hit's z equals its
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST(Raycast, TheDefaultMaskSkipsTheIgnoreRaycastLayerAndMaskFiveSeesIt) {
  Fixture f([](Scene& s) {
    Box(s, "Ignored", {0, 2, 0}, {1, 1, 1})->layer = platform::kIgnoreRaycastLayer;
    Box(s, "Ceiling", {0, 4, 0}, {1, 1, 1});
    Box(s, "OnLayer1", {0, 1, 0}, {1, 1, 1})->layer = 1;
  });
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 1, 0}, 10), "OnLayer1");
  // The ignored layer's bit is set in this mask, so its box at y = 2 is found once the one at y =
  // 1 is masked out.
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 1, 0}, 10, Without(1)), "Ignored");
  // With both lower boxes left out, the ray goes on to the one at y = 4.
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 1, 0}, 10, platform::kDefaultRaycastLayers & Without(1)),
            "Ceiling");
  // 5 is binary 101: bit 1 is clear, which drops OnLayer1, and bit 2 lets the ignored box be hit.
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 1, 0}, 10, 5u), "Ignored") << "layers 0 and 2";
}

TEST(Raycast, TriggersAreHitAndAHitCarriesItsBody) {
  Fixture f([](Scene& s) {
    The<BoxCollider>(*Box(s, "Zone", {0, 0, 2}, {1, 1, 1})).SetTrigger(true);
    Body(Box(s, "White_Lock", {0, 0, 4}, {1, 1, 1}), true);
  });
  RaycastHit hit;
  ASSERT_TRUE(f.Ray({0, 0, 0}, {0, 0, 1}, 10, &hit));
  EXPECT_EQ(hit.gameObject()->name, "Zone");
  // The zone was given no Rigidbody, so its hit has to carry null rather than some other body.
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // Starts at z = 3, beyond the zone that ends at 2.5, so the lock's face at 3.5 is the first
  // thing ahead.
  ASSERT_TRUE(f.Ray({0, 0, 3}, {0, 0, 1}, 10, &hit));
  EXPECT_EQ(hit.gameObject()->name, "White_Lock");
  EXPECT_EQ(hit.rigidbody(), &The<Rigidbody>(f.Get("White_Lock")));
}

// The player's capsule, standing and crouched, alone or carried by a kinematic body.
TEST(Raycast, ACapsuleWhoseHeightAndCentreChangeIsHitAccordingly) {
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "with a body" : "without a body");
    // Filled in while the scene is built and kept, so that the same collider can be resized
    // afterwards.
    CapsuleCollider* capsule = nullptr;
    Fixture f([&](Scene& s) {
      GameObject* player = s.CreateGameObject("Player");
      player->transform()->SetPosition({0, 0, 0});
      capsule = player->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.3f);
      capsule->SetHeight(1.725f);
      capsule->SetCenter({0, 1.5065f, 0});
      if (withBody) Body(player, true);
    });
    RaycastHit hit;
    ASSERT_TRUE(f.Ray({0, 5, 0}, {0, -1, 0}, 10, &hit));
    // The height includes the caps, so the top is the centre plus half the height: 1.5065 + 0.8625
    // = 2.369, and the ray travels 2.631.
    EXPECT_NEAR(hit.distance, 5 - (1.5065f + 0.8625f), 2e-3f);
    EXPECT_EQ(f.RayName({-3, 2, 0}, {1, 0, 0}, 10), "Player") << "chest height, standing";

    capsule->SetHeight(0.5f);
    capsule->SetCenter({0, 0.64f, 0});
    ASSERT_TRUE(f.Ray({0, 5, 0}, {0, -1, 0}, 10, &hit));
    // Shorter than its two caps: a ball of the capsule's radius.
    EXPECT_NEAR(hit.distance, 5 - (0.64f + 0.3f), 2e-3f);
    // The ball's top is at 0.64 + 0.3 = 0.94, well below the ray at y = 2.
    EXPECT_EQ(f.RayName({-3, 2, 0}, {1, 0, 0}, 10), "") << "crouched, the ray passes above";
    EXPECT_EQ(f.RayName({-3, 0.64f, 0}, {1, 0, 0}, 10), "Player");
  }
}

TEST(Raycast, AProbeFromInsideThePlayersCapsuleSeesOnlyWhatIsAbove) {
  Fixture f([](Scene& s) {
    GameObject* player = s.CreateGameObject("Player");
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.725f);
    capsule->SetCenter({0, 1.5065f, 0});
    Body(player, true);
    GameObject* head = s.CreateGameObject("CrouchHead", player->transform());
    head->transform()->SetLocalPosition({0, 1.2f, 0});
  });
  Vec3 head = f.Get("CrouchHead").transform()->position();
  // The probe starts at y = 1.2, inside a capsule that spans about 0.64 to 2.37. The player must
  // not be reported, although no layer was set to keep it out of the mask.
  EXPECT_EQ(f.RayName(head, {0, 1, 0}, 1.0f, 5u), "") << "open sky";
  GameObject* beam = Box(f.scene(), "Beam", {0, 2.6f, 0}, {3, 0.2f, 3});
  EXPECT_EQ(f.RayName(head, {0, 1, 0}, 1.0f, 5u), "") << "the beam starts 1.3 above: out of reach";
  // The underside is now at 2.1 - 0.1 = 2.0, which is 0.8 above the probe and within its reach of
  // 1.
  beam->transform()->SetPosition({0, 2.1f, 0});
  EXPECT_EQ(f.RayName(head, {0, 1, 0}, 1.0f, 5u), "Beam");
}

TEST(Raycast, ScaleAndParentsShapeTheCollider) {
  Fixture f([](Scene& s) {
    GameObject* stand = s.CreateGameObject("Stand");
    stand->transform()->SetPosition({0, 0, 10});
    stand->transform()->SetRotation(Quat::Euler(0, 90, 0));
    stand->transform()->SetLocalScale({2, 2, 2});
    GameObject* board = Box(s, "Circus_Board", {}, {1, 1, 4}, stand->transform());
    board->transform()->SetLocalPosition({0, 0, 0});
  });
  // Four long in local z, doubled, turned to lie along x: 8 wide, 2 deep.
  RaycastHit hit;
  // The half width is 4, so x = 3.9 hits and 4.1 passes by. The half depth is 1, which puts the
  // front face at z = 9.
  ASSERT_TRUE(f.Ray({3.9f, 0, 0}, {0, 0, 1}, 20, &hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_EQ(f.RayName({4.1f, 0, 0}, {0, 0, 1}, 20), "");
}

TEST(Raycast, AMeshColliderIsHitOnItsTriangles) {
  Fixture f([](Scene& s) {
    auto ramp = std::make_shared<platform::Mesh>();
    ramp->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}};
    // The winding makes the normals point up and towards -z, against the falling ray. Reversing it
    // would turn the surface to face downwards.
    ramp->indices = {0, 2, 1, 0, 3, 2};
    GameObject* g = s.CreateGameObject("Ramp");
    g->AddComponent<platform::MeshCollider>()->SetMesh(ramp);
  });
  RaycastHit hit;
  // Meets the ramp halfway, at z = 0 and y = 1, on the diagonal both triangles share. They lie in
  // one plane, so either gives the same point and normal.
  ASSERT_TRUE(f.Ray({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1 / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1 / std::sqrt(2.0f), 1e-3f);
}

TEST(SphereCast, AGroundProbeFindsTheFloorAndNotTheCapsuleItStartsIn) {
  Fixture f([](Scene& s) {
    Floor(s);
    GameObject* player = s.CreateGameObject("Player");
    player->transform()->SetPosition({0, 0.1f, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
  });
  RaycastHit hit;
  auto* world = f.scene().physics();
  ASSERT_TRUE(world->SphereCast({{0, 1, 0}, {0, -1, 0}}, 0.25f, 2, platform::kAllLayers, &hit));
  EXPECT_EQ(hit.gameObject()->name, "Floor");
  // The distance is how far the sphere's centre travels: from y = 1 down to 0.25, where the ball
  // touches the floor.
  EXPECT_NEAR(hit.distance, 0.75f, 1e-2f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // 0.7 falls short of the 0.75 needed. A hit here could come from the capsule around the start,
  // so this also shows that it is passed over.
  EXPECT_FALSE(world->SphereCast({{0, 1, 0}, {0, -1, 0}}, 0.25f, 0.7f, platform::kAllLayers, &hit));
}

}  // namespace
