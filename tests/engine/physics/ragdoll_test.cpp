/*
 * Checks how box colliders with rigidbodies behave while they hang under a walking avatar and
 * after they are cut loose from it. The fixture builds a player, a spine below it and four parts
 * below that, the parts being kinematic triggers. The tests let the player walk, then compare
 * world poses, cast rays or let the parts fall. ActivateRagdoll has no way back, so poses to
 * compare against are recorded before it is called.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

// An avatar whose body parts hang in its hierarchy as kinematic triggers while it walks.
struct Avatar : Fixture {
  Avatar()
      : Fixture([](Scene& s) {
          Floor(s);
          GameObject* player = s.CreateGameObject("Player");
          player->tag = "Player";
          player->transform()->SetPosition({0, 1, 0});
          player->transform()->SetRotation(Quat::Euler(0, 30, 0));
          player->AddComponent<Mover>()->velocity = {1, 0, 0};
          GameObject* spine = s.CreateGameObject("Spine", player->transform());
          spine->transform()->SetLocalPosition({0, 1.0f, 0});
          spine->transform()->SetLocalRotation(Quat::Euler(10, 0, 0));
          struct PartSpec {
            const char* name;
            Vec3 local;
            Vec3 euler;
          };
          for (PartSpec p : {PartSpec{"Torso", {0, 0, 0}, {0, 0, 0}},
                             PartSpec{"Arm_L", {-0.6f, 0.1f, 0}, {0, 0, 40}},
                             PartSpec{"Arm_R", {0.6f, 0.1f, 0}, {0, 0, -40}},
                             PartSpec{"Head", {0, 0.75f, 0}, {0, 45, 0}}}) {
            // The position passed here does not matter, since the local pose set next, relative to
            // the pitched spine, replaces it.
            GameObject* part = Box(s, p.name, {}, {0.3f, 0.4f, 0.3f}, spine->transform());
            part->transform()->SetLocalPosition(p.local);
            part->transform()->SetLocalRotation(Quat::Euler(p.euler));
            The<BoxCollider>(*part).SetTrigger(true);
            Body(part, true);
          }
        }) {}
  // The order is fixed because the fall test pairs parts with recorded poses by index. Lookup by
  // name still finds the parts once they have left the spine.
  std::vector<GameObject*> parts() {
    return {&Get("Torso"), &Get("Arm_L"), &Get("Arm_R"), &Get("Head")};
  }
  void ActivateRagdoll() {
    for (GameObject* part : parts()) {
      auto* rb = &The<Rigidbody>(*part);
      rb->SetKinematic(false);
      rb->SetUseGravity(true);
      The<BoxCollider>(*part).SetTrigger(false);
      // Passing true keeps the world pose. If the local pose were kept instead, the head would
      // jump from about 2.7 m up to 0.75 m.
      part->transform()->SetParent(nullptr, true);
    }
  }
};

TEST(Ragdoll, PartsFollowTheWalkingAvatarWhileKinematic) {
  Avatar f;
  Vec3 before = f.Get("Head").transform()->position();
  f.Seconds(1);
  Vec3 after = f.Get("Head").transform()->position();
  // The velocity is in world space: along the player's own x axis, yawed 30 degrees, the shift in
  // x would be 0.87.
  EXPECT_NEAR(after.x - before.x, 1.0f, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-4f) << "kinematic parts do not fall";
}

TEST(Ragdoll, DetachedPartsStartFromTheirWorldPoseAndFall) {
  Avatar f;
  // Half a metre of walking separates the parts from where they were built, so a body starting
  // from a stale pose would break the 1 cm limit below.
  f.Seconds(0.5f);
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  for (GameObject* part : f.parts()) {
    positions.push_back(part->transform()->position());
    rotations.push_back(part->transform()->rotation());
  }
  f.ActivateRagdoll();
  f.Steps(1);
  for (size_t i = 0; i < positions.size(); ++i) {
    GameObject* part = f.parts()[i];
    SCOPED_TRACE(part->name);
    EXPECT_EQ(part->transform()->parent(), nullptr);
    // One step of free fall from rest is g dt^2 = 4 mm; nothing else moves them yet.
    EXPECT_LT(Distance(part->transform()->position(), positions[i]), 0.01f);
    EXPECT_LT(AngleBetween(part->transform()->rotation(), rotations[i]), 0.5f);
  }
  f.Seconds(2);
  for (size_t i = 0; i < positions.size(); ++i) {
    GameObject* part = f.parts()[i];
    SCOPED_TRACE(part->name);
    Vec3 p = part->transform()->position();
    EXPECT_LT(p.y, positions[i].y - 0.8f) << "fell";
    // Two seconds of free fall would cover nearly 20 m, so a centre above 0 means the floor caught
    // it.
    EXPECT_GT(p.y, 0.0f) << "landed on the floor instead of falling through";
    // The player walks another 2 m meanwhile, so a part still carried would exceed this limit.
    EXPECT_LT(std::fabs(p.x - positions[i].x), 1.0f) << "left behind by the walking avatar";
  }
}

// A carried part whose collider turns solid while it is still carried stops rays and rides on
// from where the avatar has taken it, not from where it started.
TEST(Ragdoll, APartMadeSolidWhileCarriedIsMetWhereItIsNow) {
  Avatar f;
  const Vec3 start = f.Get("Head").transform()->position();
  f.Seconds(0.5f);
  The<BoxCollider>(f.Get("Head")).SetTrigger(false);
  f.Steps(1);
  const Vec3 now = f.Get("Head").transform()->position();
  ASSERT_GT(Distance(now, start), 0.4f);
  EXPECT_EQ(f.RayName(now + Vec3{0, 3, 0}, {0, -1, 0}, 10), "Head");
  // The head is now about 0.52 m from its start and its box reaches little more than 0.2 m
  // sideways, so a hit here would mean a collider left behind.
  EXPECT_NE(f.RayName(start + Vec3{0, 3, 0}, {0, -1, 0}, 10), "Head");
  f.Seconds(0.5f);
  const Vec3 later = f.Get("Head").transform()->position();
  EXPECT_NEAR(later.x - now.x, 0.5f, 0.03f) << "still carried";
  EXPECT_EQ(f.RayName(later + Vec3{0, 3, 0}, {0, -1, 0}, 10), "Head");
}

}  // namespace
