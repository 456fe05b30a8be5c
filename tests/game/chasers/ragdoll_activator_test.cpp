/*
 * Checks that one call to ActivateRagdoll turns an animated avatar into loose physics bodies. The
 * fixture builds a player whose body parts hang under its hips as kinematic triggers without
 * gravity, next to a skinned torso and a badge. The tests then look at three results: the parts
 * are freed in place, the two renderers go dark, and later moves of the player no longer carry the
 * parts along. Results are read straight after the call, with no frames run in between.
 */
#include "game/chasers/ragdoll_activator.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

struct Avatar : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  GameObject* player = nullptr;
  std::vector<GameObject*> parts;
  game::RagdollActivator* ragdoll = nullptr;

  void SetUp() override {
    r.engine().scenes().Register(1, "avatar", [&](platform::Scene& s) {
      player = s.CreateGameObject("Player");
      // The offset and the quarter turn make local and world poses differ, so a part that kept its
      // local pose when detached would be caught. With the hips at (3, 1, 4), the local offset
      // (0.2, 0.5, 0) puts each part at about (3, 1.5, 3.8).
      player->transform()->SetPosition({3, 0, 4});
      player->transform()->SetRotation(Quat::Euler(0, 90, 0));
      GameObject* hips = s.CreateGameObject("Hips", player->transform());
      hips->transform()->SetLocalPosition({0, 1, 0});
      for (const char* name : {"Spine", "Head", "LeftLeg"}) {
        GameObject* part = s.CreateGameObject(name, hips->transform());
        part->transform()->SetLocalPosition({0.2f, 0.5f, 0});
        auto* body = part->AddComponent<platform::Rigidbody>();
        // Kinematic, gravity and trigger all start opposite to what the tests expect afterwards,
        // so each of them has to be changed by the activation.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        part->AddComponent<platform::BoxCollider>()->SetTrigger(true);
        parts.push_back(part);
      }
      ragdoll = player->AddComponent<game::RagdollActivator>();
      ragdoll->Ragdoll_Parts = parts;
      ragdoll->Torso = s.CreateGameObject("Torso", player->transform());
      ragdoll->Torso->AddComponent<platform::SkinnedMeshRenderer>();
      ragdoll->Badge = s.CreateGameObject("Badge", player->transform());
      ragdoll->Badge->AddComponent<platform::MeshRenderer>();
    });
    r.Boot(1);
  }
};

TEST_F(Avatar, EveryPartBecomesAFallingSolidBodyOfItsOwnWhereItStood) {
  std::vector<Vec3> before;
  std::vector<Quat> turned;
  for (GameObject* p : parts) {
    before.push_back(p->transform()->position());
    turned.push_back(p->transform()->rotation());
  }
  ragdoll->ActivateRagdoll();
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i]->name);
    auto* body = parts[i]->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(parts[i]->GetComponent<platform::Collider>()->isTrigger());
    // A null parent puts the part at the scene root. The pose checks that follow are in world
    // space, so the detaching has to rewrite the local pose to match.
    EXPECT_EQ(parts[i]->transform()->parent(), nullptr);
    Vec3 p = parts[i]->transform()->position();
    EXPECT_NEAR(p.x, before[i].x, 1e-4f);
    EXPECT_NEAR(p.y, before[i].y, 1e-4f);
    EXPECT_NEAR(p.z, before[i].z, 1e-4f);
    EXPECT_LT(Quat::Angle(parts[i]->transform()->rotation(), turned[i]), 0.01f);
  }
}

TEST_F(Avatar, TheAnimatedBodyAndTheBadgeVanishWhileTheRestOfThePlayerStays) {
  ragdoll->ActivateRagdoll();
  EXPECT_FALSE(ragdoll->Torso->GetComponent<platform::SkinnedMeshRenderer>()->enabled());
  EXPECT_FALSE(ragdoll->Badge->GetComponent<platform::MeshRenderer>()->enabled());
  // The torso is hidden through its renderer alone: the object stays active and under the player,
  // so whatever else hangs on it keeps working.
  EXPECT_TRUE(ragdoll->Torso->activeInHierarchy());
  EXPECT_EQ(ragdoll->Torso->transform()->parent(), player->transform());
}

TEST_F(Avatar, MovingThePlayerAfterTheFallLeavesThePartsBehind) {
  ragdoll->ActivateRagdoll();
  // Index 1 is the head, following the order of names in SetUp. No frame runs before the
  // comparison, so gravity cannot move it and exact equality holds.
  Vec3 head = parts[1]->transform()->position();
  player->transform()->SetPosition({-10, 0, -10});
  EXPECT_EQ(parts[1]->transform()->position(), head);
}

}  // namespace
