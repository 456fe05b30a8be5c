/*
 * Runs the camera distance component in a small booted scene and checks how far behind the pivot
 * it leaves the camera: held in front of colliders and camera-only boxes, easing back out when the
 * way clears, easing in when a box hides a chosen target. The fixture boots the scene and runs two
 * frames, so a test starts from a settled camera, then changes something, runs more frames and
 * reads the local z, where -4 is fully out. Two tests query the box and the grid directly, without
 * a scene, and the last drives two scenes in step to show that the grid changes no result.
 */
#include "kit/camera_distance_raycaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/runner/runner.h"
#include "kit/camera_controller.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec3;

// A player on layer 8 with a rig 2 up and the camera 4 behind it (z = -4), and something at
// z = -2 between them: a wall, a trigger zone or another part of the player.
struct Behind {
  enum Kind { kWall, kTrigger, kOwnLayer, kNothing };
  app::Runner r{app::Runner::FixtureOptions()};
  kit::CameraDistanceRaycaster* raycaster = nullptr;
  platform::Transform* camera = nullptr;
  // Stays null for kNothing, so a test that touches the wall has to ask for one of the other
  // kinds.
  GameObject* wall = nullptr;

  explicit Behind(Kind kind) {
    // The builder runs during Boot and writes through this into the fields above, so the fixture
    // has to stay at one address while its runner can still build scene 1.
    r.engine().scenes().Register(1, "behind", [=, this](Scene& s) {
      GameObject* player = s.CreateGameObject("Player");
      player->layer = 8;
      GameObject* rig = s.CreateGameObject("Rig", player->transform());
      rig->transform()->SetLocalPosition({0, 2, 0});
      rig->AddComponent<kit::CameraController>();
      raycaster = rig->AddComponent<kit::CameraDistanceRaycaster>();
      camera = s.CreateGameObject("Camera", rig->transform())->transform();
      if (kind == kNothing) return;
      wall = s.CreateGameObject("Wall");
      wall->transform()->SetPosition({0, 2, -2});
      auto* box = wall->AddComponent<platform::BoxCollider>();
      // The wall reaches 2 up, down and sideways from the pivot's height, so the straight ray back
      // cannot slip past its edge.
      box->SetSize({4, 4, 0.2f});
      if (kind == kTrigger) box->SetTrigger(true);
      if (kind == kOwnLayer) wall->layer = 8;
    });
    r.Boot(1);
    r.Frames(2);
  }
};

TEST(CameraDistanceRaycaster, AWallBetweenPivotAndCameraPullsTheCameraInFrontOfIt) {
  Behind b(Behind::kWall);
  // The wall's near face is 1.9 behind the pivot; the camera keeps 0.1 from it.
  EXPECT_NEAR(b.camera->localPosition().z, -1.8f, 0.02f);
  EXPECT_NEAR(b.raycaster->currentDistance(), 1.8f, 0.02f);
}

TEST(CameraDistanceRaycaster, TriggerZonesThePlayersOwnLayerAndOpenSpaceLeaveItOut) {
  for (Behind::Kind kind : {Behind::kTrigger, Behind::kOwnLayer, Behind::kNothing}) {
    Behind b(kind);
    EXPECT_NEAR(b.camera->localPosition().z, -4.0f, 1e-3f) << kind;
  }
}

TEST(CameraDistanceRaycaster, OnceTheWallIsGoneTheCameraEasesBackOut) {
  Behind b(Behind::kWall);
  b.wall->SetActive(false);
  // A single frame catches the ease part way: a jump would already read 4, and a camera that
  // ignored the change would still read about 1.8.
  b.r.Frames(1);
  float first = -b.camera->localPosition().z;
  EXPECT_GT(first, 1.8f);
  EXPECT_LT(first, 4.0f) << "eases, does not jump";
  b.r.Seconds(1.0f);
  EXPECT_NEAR(b.camera->localPosition().z, -4.0f, 1e-2f);
}

TEST(CameraDistanceRaycaster, DisabledItLeavesTheCameraWhereItIs) {
  Behind b(Behind::kNothing);
  b.raycaster->SetEnabled(false);
  // Puts the camera on the pivot, far from the 4 that a running component would restore, so any
  // write to it shows up in the exact comparison below.
  b.camera->SetLocalPosition({0, 0, 0});
  b.r.Frames(5);
  EXPECT_EQ(b.camera->localPosition(), (Vec3{0, 0, 0}));
}

// Camera-only boxes: no colliders, so only this ray meets them.
TEST(CameraDistanceRaycaster, ACameraOnlyBoxKeepsTheCameraOutsideItByTheMargin) {
  Behind b(Behind::kNothing);
  auto boxes = std::make_shared<kit::CameraBlockers>();
  boxes->push_back({{0, 2, -3}, {}, {1, 1, 0.5f}});  // near face 2.5 behind the pivot
  b.raycaster->cameraOnlyBlockers = boxes;
  // One frame is enough here because a box on the pivot's own ray pulls the camera in at once,
  // unlike the sight-line case further down, which eases.
  b.r.Frames(1);
  EXPECT_NEAR(b.camera->localPosition().z, -(2.5f - b.raycaster->blockerMargin), 0.02f);
  // The camera rests right at the margin, where rounding could fall either way, so the containment
  // test uses 0.9 of it.
  EXPECT_FALSE((*boxes)[0].Contains(b.camera->position(), b.raycaster->blockerMargin * 0.9f));
  // A box the pivot stands in (the player in a booth's counter) is left out.
  boxes->front() = {{0, 2, -1}, {}, {1, 1, 1.5f}};
  // The edit above goes through the shared list, so the component sees it without being handed a
  // new one. The box now spans z -2.5 to 0.5, which takes in the pivot at 0, and the second gives
  // the camera time to ease out.
  b.r.Seconds(1.0f);
  EXPECT_NEAR(b.camera->localPosition().z, -4.0f, 1e-2f);
}

TEST(CameraDistanceRaycaster, ABoxTurnedAboutUpIsHitOnItsOwnFaces) {
  // Turned by 45 degrees, the box points a corner at the origin, half a diagonal (about 1.41) from
  // its centre, so the ray along z meets it at about 3.59.
  const kit::CameraBlocker box{{0, 0, 5}, platform::Quat::AngleAxis(45, Vec3::Up()), {1, 1, 1}};
  float d = 0;
  ASSERT_TRUE(box.Raycast({0, 0, 0}, {0, 0, 1}, 10, 0, &d));
  EXPECT_NEAR(d, 5 - std::sqrt(2.0f), 1e-3f) << "the corner comes first";
  // At x = 1.5 the ray passes just outside the corner, which reaches sideways to about 1.41.
  EXPECT_FALSE(box.Raycast({1.5f, 0, 0}, {0, 0, 1}, 10, 0, &d)) << "past the corner";
  EXPECT_FALSE(box.Raycast({0, 0, 0}, {0, 0, 1}, 3, 0, &d)) << "out of reach";
  EXPECT_TRUE(box.Contains({0, 0, 5}));
  // The offset (1.2, -1.2) runs along a face normal of the turned box and is about 1.70 long,
  // beyond the half size of 1.
  EXPECT_FALSE(box.Contains({1.2f, 0, 5 - 1.2f}));
}

TEST(CameraDistanceRaycaster, AVisibleTargetHiddenByABoxBringsTheCameraInWithinAMoment) {
  Behind b(Behind::kNothing);
  platform::GameObject* avatar = b.r.scene().CreateGameObject("AvatarMiddle");
  avatar->transform()->SetPosition({0, 1, 0});
  b.raycaster->visibleTarget = avatar->transform();
  // With no offset the point to keep in sight is the avatar's own position, the same (0, 1, 0) the
  // sight check below starts from.
  b.raycaster->visibleOffset = {};
  b.r.Frames(1);
  // Low behind the avatar: the pivot's own ray passes over it, the line to the avatar does not.
  auto boxes = std::make_shared<kit::CameraBlockers>();
  boxes->push_back({{0, 1.3f, -2.5f}, {}, {1, 0.45f, 0.3f}});  // up to 1.75
  b.raycaster->cameraOnlyBlockers = boxes;
  b.r.Frames(1);
  const float first = -b.camera->localPosition().z;
  EXPECT_GT(first, 3.0f) << "eases in, no cut";
  b.r.Seconds(0.5f);
  const Vec3 eye = b.camera->position();
  const Vec3 d = eye - Vec3{0, 1, 0};
  // The ray stops at the camera, so a box beyond it would not count as hiding the avatar.
  EXPECT_FALSE((*boxes)[0].Raycast({0, 1, 0}, d.Normalized(), d.Magnitude(), 0, nullptr))
      << "the avatar is in sight again, camera at " << eye.z;
  // From 3.0 the sight line crosses the box's near face (z = -2.2) at height 1 + 2.2 / 3, about
  // 1.73, still under the top at 1.75. It clears the box once the camera is nearer than about
  // 2.93.
  EXPECT_LT(-b.camera->localPosition().z, 3.0f);
  EXPECT_GT(-b.camera->localPosition().z, 1.5f) << "no nearer than it needs";
}

// The grid hands out, for any place and reach, every box whose sphere comes within the reach,
// once each and in the list's order, and the camera moves exactly as it does without it.
TEST(CameraDistanceRaycaster, TheBoxesFiledByPlaceMissNoBoxNearTheQuery) {
  // The fixed seed makes a failing query come up again on the next run.
  std::mt19937 rng(24);
  std::uniform_real_distribution<float> where(-100, 100), size(0.1f, 12), turn(0, 360), up(0, 6);
  auto boxes = std::make_shared<kit::CameraBlockers>();
  // Braced lists evaluate left to right, so the draws from the generator happen in a set order and
  // the boxes stay reproducible.
  for (int i = 0; i < 400; ++i)
    boxes->push_back({{where(rng), up(rng), where(rng)},
                      platform::Quat::AngleAxis(turn(rng), Vec3::Up()),
                      {size(rng) * 0.5f, size(rng) * 0.5f, size(rng) * 0.5f}});
  const float margin = 0.2f;
  const kit::CameraBlockerGrid grid(boxes, margin);
  // Boxes lie within 100 of the centre but queries go out to 130, so places beyond the outermost
  // boxes are asked about too.
  std::uniform_real_distribution<float> reach(0, 9), beyond(-130, 130);
  for (int q = 0; q < 3000; ++q) {
    const Vec3 at{beyond(rng), up(rng), beyond(rng)};
    const float r = reach(rng);
    std::vector<const kit::CameraBlocker*> got;
    grid.Near(at, r, &got);
    // The boxes sit in one vector, so ascending addresses mean list order. The duplicate check and
    // the binary search below both rely on this.
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
    ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "each box once";
    for (const kit::CameraBlocker& b : *boxes) {
      // Half sizes (1, 2, 2) give a sphere of radius 3; with the margin of 0.2 and a reach of 5, a
      // centre up to 8.2 away must be handed out.
      const float within = b.halfSize.Magnitude() + margin + r;
      if ((b.center - at).SqrMagnitude() > within * within) continue;
      // Looks for the element's own address, so the grid has to hand out pointers into the list it
      // was given, not copies. Extra boxes are allowed; a missing one fails.
      ASSERT_TRUE(std::binary_search(got.begin(), got.end(), &b))
          << "query " << q << " missed the box at " << b.center.x << ", " << b.center.z;
    }
  }
}

TEST(CameraDistanceRaycaster, TheCameraMovesTheSameWithTheBoxesFiledByPlace) {
  auto boxes = std::make_shared<kit::CameraBlockers>();
  // Eight columns, three heights and five rows; i / 8 is a whole-number division, so z steps from
  // -1.5 to -5.5 once per eight boxes.
  for (int i = 0; i < 40; ++i)
    boxes->push_back({{float(i % 8) * 1.3f - 5, 1.0f + float(i % 3) * 0.4f, -1.5f - float(i / 8)},
                      platform::Quat::AngleAxis(float(i) * 17, Vec3::Up()),
                      {0.3f, 0.5f, 0.2f}});
  Behind plain(Behind::kNothing), filed(Behind::kNothing);
  for (Behind* b : {&plain, &filed}) {
    platform::GameObject* avatar = b->r.scene().CreateGameObject("AvatarMiddle");
    avatar->transform()->SetPosition({0, 1, 0});
    b->raycaster->visibleTarget = avatar->transform();
    b->raycaster->cameraOnlyBlockers = boxes;
  }
  filed.raycaster->cameraOnlyGrid = std::make_shared<kit::CameraBlockerGrid>(boxes, 0.5f);
  // The rig turns round and the pivot wanders through the boxes.
  int pulledIn = 0;
  for (int frame = 0; frame < 240; ++frame) {
    for (Behind* b : {&plain, &filed}) {
      platform::Transform* rig = b->raycaster->transform();
      // Three degrees a frame for 240 frames is two full turns.
      rig->SetRotation(platform::Quat::AngleAxis(float(frame) * 3, Vec3::Up()));
      rig->SetPosition(
          {std::sin(float(frame) * 0.05f) * 3, 2, -2 + std::cos(float(frame) * 0.03f)});
      b->r.Frames(1);
    }
    // Exact equality holds only if both runs do the same arithmetic on the same boxes. It stops at
    // the first difference, since easing would carry that into later frames.
    ASSERT_EQ(plain.camera->localPosition(), filed.camera->localPosition()) << "frame " << frame;
    // Adds 1 for a frame in which the camera is clearly short of its open distance of 4.
    pulledIn += filed.raycaster->currentDistance() < 3.5f;
  }
  EXPECT_GT(pulledIn, 20) << "the boxes got in the way often enough to matter";
  // The upper bound makes sure that the camera also had frames in the open, so both situations
  // were compared.
  EXPECT_LT(pulledIn, 220);
}

}  // namespace
