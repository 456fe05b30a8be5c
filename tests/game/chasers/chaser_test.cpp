// The chase and catch rule of both chasers, in the small yard.
#include <gtest/gtest.h>

#include "catch_fixture.h"

namespace chasers_test {
namespace {

// The chase test is strict: a distance of 10 with a radius of 10 does not count, while 9.99 does.
TEST_F(CatchTest, ExactlyAtTheChaseRadiusNoDestinationIsSetAndJustInsideItIs) {
  settings.withVudi = false;
  settings.dozaraRadius = 10.0f;
  settings.dozaraAt = {0, 0, 0};
  settings.playerAt = {10, 0, 0};
  Boot();
  platform::NavMeshAgent* agent = y.Agent(y.dozara->gameObject());
  struct Case {
    float x;
    bool chases;
  };
  for (Case c : {Case{10.0f, false}, Case{9.99f, true}}) {
    SCOPED_TRACE(testing::Message() << "player at " << c.x);
    // Put back for each case, since a chasing Dozara may have moved and the gap must be exact.
    y.dozara->transform()->SetPosition({0, 0, 0});
    PlayerAt({c.x, 0, 0});
    // A destination nobody would choose: a chasing frame replaces it with the player's feet.
    const platform::Vec3 elsewhere{-50, 0, -50};
    agent->SetDestination(elsewhere);
    r.Frames(1);
    EXPECT_EQ(agent->destination() != elsewhere, c.chases);
  }
}

// Dozara's limit is its agent's stopping distance, so it moves with the setting: 1.5 and then 2.5.
// Vudi's is fixed at 1.7, so a gap of 2.5 is a miss even with a stopping distance of 2.5. The
// limit itself still counts as a catch for both.
TEST_F(CatchTest, EachChaserCatchesAtOrInsideItsOwnCatchDistanceOnly) {
  struct Case {
    bool dozara;
    float stopping;
    float gap;
    bool caught;
  };
  const Case cases[] = {
      {true, 1.5f, 1.5f, true},
      {true, 1.5f, 1.51f, false},
      {true, 2.5f, 2.5f, true},
      {false, 1.0f, 1.7f, true},
      {false, 1.0f, 1.71f, false},
      {false, 2.5f, 2.5f, false},  // Vudi catches at 1.7 whatever its agent says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.dozara ? "Dozara" : "Vudi") << " stopping " << c.stopping
                                    << " gap " << c.gap);
    app::Runner fresh{Options()};
    YardSettings s;
    s.withDozara = c.dozara;
    s.withVudi = !c.dozara;
    s.dozaraStopping = s.vudiStopping = c.stopping;
    // With this and "BotSpeed" at 0 neither chaser can walk, so the gap stays as given until it is
    // measured.
    s.vudiSpeed = 0;
    s.dozaraAt = s.vudiAt = {0, 0, 0};
    s.playerAt = {c.gap, 0, 0};
    Yard yard;
    fresh.engine().scenes().Register(kYard, "yard",
                                     [&](platform::Scene& sc) { BuildYard(sc, yard, s); });
    fresh.prefs().SetInt("Lifes", 5);
    fresh.prefs().SetFloat("BotSpeed", 0.0f);
    fresh.Boot(kYard);
    bool caught =
        c.dozara ? game::InventoryManager::gameover_dozara : game::InventoryManager::gameover_vudi;
    EXPECT_EQ(caught, c.caught);
    // Only Vudi logs this line; a catch by Dozara leaves the count at 0.
    EXPECT_EQ(fresh.log().Count("GAME OVER"), !c.dozara && c.caught ? 1 : 0);
  }
}

TEST_F(CatchTest, VudiChasesThePlayerAcrossTheYardAndCatchesHimOnce) {
  settings.withDozara = false;
  settings.vudiAt = {10, 0, 8};
  settings.playerAt = {-10, 0, -8};
  Boot();
  platform::Animator* body = y.Body(y.vudi->gameObject());
  bool walked = false;
  // The start is about 25.6 units away, so at speed 3 the way to 1.7 takes about 8 s. The limit of
  // 20 s only keeps a failed chase from looping forever.
  for (int i = 0; i < 60 * 20 && !game::InventoryManager::gameover_vudi; ++i) {
    r.Frames(1);
    // Latched, because the body falls back to 0 once the catch has stopped the agent.
    walked = walked || body->GetFloat("Speed") == 0.2f;
  }
  ASSERT_TRUE(game::InventoryManager::gameover_vudi);
  EXPECT_TRUE(walked) << "the body walks while the agent moves";
  EXPECT_LE(Distance(y.vudi->transform()->position(), y.rig.player->transform()->position()),
            1.7f + 1e-4f);
  EXPECT_EQ(r.log().Count("GAME OVER"), 1);
  r.Seconds(1.0f);
  EXPECT_EQ(body->GetFloat("Speed"), 0.0f) << "a stopped agent lets the body idle";
  EXPECT_EQ(r.log().Count("GAME OVER"), 1) << "the catch never fires twice in a scene";
  EXPECT_EQ(body->TriggerCount("attack"), 1);
}

// A stopping distance of 3.0 is more than the reach of 1.7, so the agent halts before it can
// catch. The two distances are independent, and only the player's own step closes the gap.
TEST_F(CatchTest, AVudiThatStopsFartherThanItsReachStandsByUntilThePlayerStepsIn) {
  settings.withDozara = false;
  settings.vudiStopping = 3.0f;
  settings.vudiAt = {8, 0, 0};
  Boot();
  r.Seconds(8.0f);
  float gap = Distance(y.vudi->transform()->position(), y.rig.player->transform()->position());
  EXPECT_GT(gap, 1.7f);
  EXPECT_LT(gap, 3.5f) << "it came all the way to its stopping distance";
  EXPECT_FALSE(game::InventoryManager::gameover_vudi);
  Vec3 at = y.vudi->transform()->position();
  Vec3 toward = (y.rig.player->transform()->position() - at).Normalized();
  // Placed on the line between the two at 1.6, just inside the reach of 1.7.
  PlayerAt(at + toward * 1.6f);
  r.Frames(1);
  EXPECT_TRUE(game::InventoryManager::gameover_vudi);
}

TEST_F(CatchTest, WithoutBotSpeedDozaraNeverMovesYetCatchesAPlayerWhoWalksIntoIt) {
  settings.withVudi = false;
  settings.dozaraAt = {5, 0, 0};
  Boot();
  // Boot always writes "BotSpeed", so the missing key needs a wipe and a second load. "Lifes" is
  // put back because the wipe removes it too.
  r.prefs().DeleteAll();
  r.prefs().SetInt("Lifes", 5);
  r.engine().scenes().LoadScene(kYard);
  // The load is carried out by the next frame, which also refills y; the pointers read below
  // belong to the new yard.
  r.Frames(1);
  EXPECT_EQ(y.Agent(y.dozara->gameObject())->speed, 0.0f);
  r.Seconds(3.0f);
  EXPECT_NEAR(Distance(y.dozara->transform()->position(), Vec3(5, 0, 0)), 0.0f, 0.3f);
  EXPECT_FALSE(game::InventoryManager::gameover_dozara);
  Vec3 at = y.dozara->transform()->position();
  // Subtracting at.y brings the player to y = 0, the floor. The 1.4 in x is inside Dozara's catch
  // distance of 1.5.
  PlayerAt(at - Vec3(1.4f, at.y, 0));
  r.Frames(1);
  EXPECT_TRUE(game::InventoryManager::gameover_dozara);
}

TEST_F(CatchTest, DozaraTakesItsSpeedFromTheSettingsAndVudiKeepsItsOwn) {
  settings.vudiSpeed = 2.25f;
  Boot();
  // AddChaser gave this agent speed 0, so the 3.0 can only come from the "BotSpeed" that Boot
  // stored.
  EXPECT_EQ(y.Agent(y.dozara->gameObject())->speed, 3.0f);
  EXPECT_EQ(y.Agent(y.vudi->gameObject())->speed, 2.25f);
  EXPECT_EQ(game::Vudi().MobDistanceRun, 50.0f);
}

}  // namespace
}  // namespace chasers_test
