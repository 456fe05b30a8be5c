/*
 * Checks a hint bubble that a trigger zone shows to the player: when it appears and hides, which
 * objects count, and which way it faces. The fixture boots a small scene through the runner, and
 * the builder callback fills a struct of pointers that the tests use. The tests call the zone's
 * trigger handlers themselves with a chosen object and read the bubble's active flag. For facing
 * they move the player, run a frame and compare the bubble's forward with the flat direction to
 * him.
 */
#include "game/interaction/plank_bubble.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.h"
#include "tests/game/fixture_scene.h"

namespace {

using game::PlankBubble;
using testing_support::Make;

// Pointers into the booted scene, which owns the objects. They stay null until Build has run.
struct BubbleScene {
  PlankBubble* zone = nullptr;
  platform::GameObject* bubble = nullptr;
  platform::GameObject* player = nullptr;
  platform::GameObject* stranger = nullptr;
};

// The player and the stranger get no collider here, so the physics step has nothing of theirs to
// report and the tests alone decide when the zone's handlers run.
void Build(platform::Scene& s, BubbleScene& out) {
  platform::GameObject* zone = Make(s, "PlankZone");
  zone->transform()->SetPosition({0, 0, 0});
  auto* box = zone->AddComponent<platform::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({6, 3, 6});
  out.zone = zone->AddComponent<PlankBubble>();
  out.bubble = s.CreateGameObject("PlankBubble_Hint", zone->transform());
  // The bubble hangs straight above the zone's origin, so the flat direction to the player is
  // simply his own x and z.
  out.bubble->transform()->SetLocalPosition({0, 2.5f, 0});
  out.bubble->SetActive(false);
  out.player = Make(s, "Player");
  out.player->tag = "Player";
  out.player->transform()->SetPosition({4, 0, 0});
  out.stranger = Make(s, "Chaser");
  out.zone->tumbo = out.player->transform();
  out.zone->child = out.bubble;
}

class PlankBubbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootFixture(runner, [this](platform::Scene& s) { Build(s, scene); });
  }
  // Where the bubble's front points, flattened.
  platform::Vec3 Facing() const { return scene.bubble->transform()->forward(); }
  app::Runner runner{app::Runner::FixtureOptions()};
  BubbleScene scene;
};

TEST_F(PlankBubbleTest, ShowsWhileThePlayerStaysAndHidesWhenHeLeaves) {
  scene.zone->OnTriggerStay(*scene.stranger);
  EXPECT_FALSE(scene.bubble->activeSelf());
  scene.zone->OnTriggerStay(*scene.player);
  EXPECT_TRUE(scene.bubble->activeSelf());
  scene.zone->OnTriggerStay(*scene.player);
  EXPECT_TRUE(scene.bubble->activeSelf());
  // Someone else leaving must not take the bubble away while the player is still inside.
  scene.zone->OnTriggerExit(*scene.stranger);
  EXPECT_TRUE(scene.bubble->activeSelf());
  scene.zone->OnTriggerExit(*scene.player);
  EXPECT_FALSE(scene.bubble->activeSelf());
}

TEST_F(PlankBubbleTest, TurnsToThePlayerAboutTheVerticalAxisOnly) {
  struct Case {
    platform::Vec3 player;
  };
  // High and low players alike: the bubble never tilts.
  const Case cases[] = {{{4, 0, 0}}, {{0, 5, 4}}, {{-3, -2, -3}}, {{1, 0, -6}}};
  // One report is enough for the whole loop: no exit follows, so the bubble stays shown through
  // every case.
  scene.zone->OnTriggerStay(*scene.player);
  for (const Case& c : cases) {
    scene.player->transform()->SetPosition(c.player);
    runner.Frames(1);
    const platform::Vec3 f = Facing();
    // Height is dropped before normalising: a player at {-3, -2, -3} gives about {-0.707, 0,
    // -0.707}. No case has both x and z at zero, which would leave no direction to compare.
    const platform::Vec3 want = platform::Vec3{c.player.x, 0, c.player.z}.Normalized();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.x, want.x, 1e-3f);
    EXPECT_NEAR(f.z, want.z, 1e-3f);
  }
}

// Hidden, the bubble is not turned every frame; shown with the player straight below it, where
// there is no way to face, it faces where he last stood aside, as if it had turned all along.
TEST_F(PlankBubbleTest, AHiddenBubbleShowsFacingWhereThePlayerLastStoodAside) {
  ASSERT_FALSE(scene.bubble->activeSelf());
  // Two places in turn while hidden, so that the later one, not the first, must decide the facing.
  for (platform::Vec3 at : {platform::Vec3{4, 0, 0}, platform::Vec3{-3, 0, -3}}) {
    scene.player->transform()->SetPosition(at);
    runner.Frames(1);
  }
  scene.player->transform()->SetPosition({0, 0, 0});
  scene.zone->OnTriggerStay(*scene.player);
  ASSERT_TRUE(scene.bubble->activeSelf());
  runner.Frames(1);
  const platform::Vec3 f = Facing();
  const platform::Vec3 want = platform::Vec3{-3, 0, -3}.Normalized();
  EXPECT_NEAR(f.x, want.x, 1e-3f);
  EXPECT_NEAR(f.z, want.z, 1e-3f);
  // Shown, it follows him again at once.
  scene.player->transform()->SetPosition({0, 0, 5});
  runner.Frames(1);
  EXPECT_NEAR(Facing().z, 1.0f, 1e-3f);
}

// The zone is told about whichever object's collider touched it: the player's own, a collider
// riding on his body, or anything else.
TEST_F(PlankBubbleTest, OnlyThePlayerOrWhatRidesOnHisBodyShowsTheBubble) {
  platform::Scene& s = runner.scene();
  // With a body on the player, Hand, which has none, rides on his. Limb has a body of its own, so
  // it does not count although it is his child.
  scene.player->AddComponent<platform::Rigidbody>()->SetKinematic(true);
  platform::GameObject* hand = s.CreateGameObject("Hand", scene.player->transform());
  hand->AddComponent<platform::BoxCollider>()->SetTrigger(true);
  platform::GameObject* limb = s.CreateGameObject("Limb", scene.player->transform());
  limb->AddComponent<platform::BoxCollider>()->SetTrigger(true);
  limb->AddComponent<platform::Rigidbody>()->SetKinematic(true);
  platform::GameObject* crate = s.CreateGameObject("Crate");
  crate->AddComponent<platform::BoxCollider>();
  platform::GameObject* lid = s.CreateGameObject("Lid", crate->transform());
  lid->AddComponent<platform::BoxCollider>();
  struct Case {
    platform::GameObject* other;
    bool shows;
  };
  const Case cases[] = {{scene.player, true}, {hand, true}, {limb, false},
                        {crate, false},       {lid, false}, {scene.stranger, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other->name);
    // The bubble is put in the opposite state before each call, so the result can only come from
    // that call.
    scene.bubble->SetActive(false);
    scene.zone->OnTriggerStay(*c.other);
    EXPECT_EQ(scene.bubble->activeSelf(), c.shows);
    scene.bubble->SetActive(true);
    scene.zone->OnTriggerExit(*c.other);
    // Leaving mirrors staying: an object that can show the bubble hides it, and any other leaves
    // it up.
    EXPECT_EQ(scene.bubble->activeSelf(), !c.shows);
  }
}

}  // namespace
