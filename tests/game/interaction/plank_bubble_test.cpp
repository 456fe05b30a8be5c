/*
 * Checks a trigger zone that shows a hint bubble while the player is inside and turns it towards
 * him. Build hangs the inactive bubble under the zone, and the tests call the trigger callbacks
 * directly instead of waiting for physics contacts, then look at the bubble's active flag or its
 * forward vector.
 */
#include "game/interaction/plank_bubble.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.h"
#include "tests/game/fixture_scene.h"

namespace {

using game::PlankBubble;
using testing_support::Make;

struct BubbleScene {
  PlankBubble* zone = nullptr;
  platform::GameObject* bubble = nullptr;
  platform::GameObject* player = nullptr;
  platform::GameObject* stranger = nullptr;
};

void Build(platform::Scene& s, BubbleScene& out) {
  platform::GameObject* zone = Make(s, "PlankZone");
  zone->transform()->SetPosition({0, 0, 0});
  auto* box = zone->AddComponent<platform::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({6, 3, 6});
  out.zone = zone->AddComponent<PlankBubble>();
  out.bubble = s.CreateGameObject("PlankBubble_Hint", zone->transform());
  out.bubble->transform()->SetLocalPosition({0, 2.5f, 0});
  out.bubble->SetActive(false);
  out.player = Make(s, "Player");
  out.player->tag = "Player";
  // The box spans 3 to each side, so the player starts outside it and the bubble stays hidden
  // until a test calls OnTriggerStay.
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
  scene.zone->OnTriggerStay(*scene.player);
  for (const Case& c : cases) {
    scene.player->transform()->SetPosition(c.player);
    // One frame has to finish the turn: the checks below allow only 0.001 of error, so a bubble
    // that eased round slowly would fail.
    runner.Frames(1);
    const platform::Vec3 f = Facing();
    // The bubble hangs above the origin, so the flattened player position is itself the direction:
    // {-3, -2, -3} gives about {-0.707, 0, -0.707}.
    const platform::Vec3 want = platform::Vec3{c.player.x, 0, c.player.z}.Normalized();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.x, want.x, 1e-3f);
    EXPECT_NEAR(f.z, want.z, 1e-3f);
  }
}

}  // namespace
