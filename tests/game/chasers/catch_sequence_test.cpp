// What a catch does, second by second, for both chasers in both views.
#include <gtest/gtest.h>

#include "catch_fixture.h"
#include "game/control/my_custom_camera_input.h"
#include "kit/camera_distance_raycaster.h"

namespace chasers_test {
namespace {

using engine::headless::HeadlessAudio;

// Puts one chaser right next to the player: caught in the first frame after boot.
void CatchBy(YardSettings& s, bool dozara, bool firstPerson) {
  s.firstPerson = firstPerson;
  s.withDozara = true;
  s.withVudi = true;
  // A gap of 1.0 is inside both catch distances, 1.5 for Dozara and 1.7 for Vudi, while the other
  // chaser starts 15 units away.
  s.dozaraAt = dozara ? Vec3{1.0f, 0, 0} : Vec3{-15, 0, 0};
  s.vudiAt = dozara ? Vec3{15, 0, 0} : Vec3{1.0f, 0, 0};
  s.vudiSpeed = 0;
}

// Crosses chaser with view because the ending depends on both: the ragdoll belongs to third
// person, and the sinking camera to Dozara in first person alone.
struct Form {
  bool dozara;
  bool firstPerson;
  const char* name;
};
const Form kForms[] = {{true, false, "Dozara, third person"},
                       {true, true, "Dozara, first person"},
                       {false, false, "Vudi, third person"},
                       {false, true, "Vudi, first person"}};

// Each form gets its own runner and yard, so play and haptic counts start from zero. The checks
// directly after Boot already see the catch, because booting runs the frame in which it happens.
TEST_F(CatchTest, TheFirstInstantFreezesThePlayerHidesTheControlsAndScaresHim) {
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    app::Runner fresh{Options()};
    YardSettings s;
    CatchBy(s, f.dozara, f.firstPerson);
    Yard yard;
    fresh.engine().scenes().Register(kYard, "yard",
                                     [&](platform::Scene& sc) { BuildYard(sc, yard, s); });
    fresh.prefs().SetInt("Lifes", 5);
    fresh.prefs().SetFloat("BotSpeed", 3.0f);
    fresh.Boot(kYard);

    EXPECT_EQ(game::InventoryManager::gameover_dozara, f.dozara);
    EXPECT_EQ(game::InventoryManager::gameover_vudi, !f.dozara);
    EXPECT_EQ(fresh.haptics().Count(platform::HapticType::Warning), 1);
    EXPECT_EQ(yard.rig.walker->movementSpeed, 0.0f);
    EXPECT_EQ(yard.rig.walker->jumpSpeed, 0.0f);
    EXPECT_FALSE(yard.rig.canvas->activeSelf());
    EXPECT_TRUE(yard.bloodCanvas->activeSelf());
    EXPECT_EQ(fresh.audio().PlayCount("jumpscare"), 1);
    // Both tracks must be silent, including that of the chaser that caught nobody.
    EXPECT_FALSE(yard.dozara->gameObject()->GetComponent<platform::AudioSource>()->isPlaying());
    EXPECT_FALSE(yard.vudi->gameObject()->GetComponent<platform::AudioSource>()->isPlaying());
    EXPECT_FALSE(yard.timer->timerIsRunning);
    platform::GameObject* catcher = f.dozara ? yard.dozara->gameObject() : yard.vudi->gameObject();
    EXPECT_TRUE(yard.Agent(catcher)->isStopped);

    // The two camera endings exclude each other. Dozara in first person raises look->ok; the other
    // three forms raise flight->gameover.
    bool sinks = f.dozara && f.firstPerson;
    EXPECT_EQ(yard.look->ok, sinks);
    EXPECT_EQ(yard.flight->gameover, !sinks);
    fresh.Frames(1);  // the flight takes the rig over in its own next frame
    EXPECT_FALSE(yard.rig.cameraController->enabled());
    // For a Dozara catch this is still the target BuildYard set; for Vudi it has been switched.
    EXPECT_EQ(yard.flight->other_camera, (f.dozara ? yard.dozaraView : yard.vudiView)->transform());
  }
}

TEST_F(CatchTest, AttackRagdollAndSinkingCameraComeAtTheirOwnMoments) {
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    app::Runner fresh{Options()};
    YardSettings s;
    CatchBy(s, f.dozara, f.firstPerson);
    Yard yard;
    fresh.engine().scenes().Register(kYard, "yard",
                                     [&](platform::Scene& sc) { BuildYard(sc, yard, s); });
    // "BotSpeed" is not set here, which leaves Dozara at speed 0. That does no harm, since the
    // catcher already stands within reach.
    fresh.prefs().SetInt("Lifes", 5);
    fresh.Boot(kYard);
    platform::Animator* body =
        yard.Body(f.dozara ? yard.dozara->gameObject() : yard.vudi->gameObject());
    bool ragdolls = !f.firstPerson;
    bool sinks = f.dozara && f.firstPerson;
    // The empty check comes first because first person has no parts, and indexing an empty vector
    // is undefined.
    auto ragdolled = [&] {
      return !yard.parts.empty() &&
             !yard.parts[0]->GetComponent<platform::Rigidbody>()->isKinematic();
    };

    fresh.Seconds(0.45f);
    EXPECT_EQ(body->TriggerCount("attack"), 0);
    fresh.Seconds(0.1f);  // 0.55 s
    EXPECT_EQ(body->TriggerCount("attack"), 1);
    fresh.Seconds(0.3f);  // 0.85 s
    EXPECT_FALSE(ragdolled());
    fresh.Seconds(0.1f);  // 0.95 s
    EXPECT_EQ(ragdolled(), ragdolls);
    // The first warning belongs to the catch itself; the ragdoll adds the second one, so first
    // person stays at 1.
    EXPECT_EQ(fresh.haptics().Count(platform::HapticType::Warning), ragdolls ? 2 : 1);
    EXPECT_FALSE(yard.look->ok2);
    fresh.Seconds(0.1f);  // 1.05 s
    EXPECT_EQ(yard.look->ok2, sinks);
    fresh.Seconds(4.4f);  // 5.45 s
    // Just before the 5.5 s mark nothing has been taken and nothing reloaded.
    EXPECT_EQ(fresh.prefs().GetInt("Lifes"), 5);
    EXPECT_EQ(yard.builds, 1);
  }
}

TEST_F(CatchTest, AfterFiveAndAHalfSecondsALifeIsGoneAndTheYardStartsAgain) {
  CatchBy(settings, true, false);
  Boot();
  r.Seconds(5.45f);
  EXPECT_EQ(r.adverts().interstitials, 0);
  // Moves from 5.45 to 5.55 s and so steps over the 5.5 s mark, where the life, the advert and the
  // reload all come.
  r.Seconds(0.1f);
  EXPECT_EQ(r.prefs().GetInt("Lifes"), 4);
  EXPECT_EQ(r.adverts().interstitials, 1);
  EXPECT_EQ(y.builds, 2);
  // The reload has refilled y, so this is the new yard's panel and not the one that was there
  // during the catch.
  EXPECT_FALSE(y.gameOverPanel->activeSelf());
}

// One life goes down to 0, and a missing key counts as 0 and goes down to -1. Neither leaves a
// life, so both must end in the panel and not in a reload.
TEST_F(CatchTest, TheLastLifeShowsTheGameOverPanelAndWipesTheStore) {
  struct Case {
    bool hasLifes;
    int lifes;
    int written;
  };
  for (Case c : {Case{true, 1, 0}, Case{false, 0, -1}}) {
    SCOPED_TRACE(c.hasLifes ? "one life left" : "no \"Lifes\" key");
    app::Runner fresh{Options()};
    YardSettings s;
    CatchBy(s, false, true);
    Yard yard;
    fresh.engine().scenes().Register(kYard, "yard",
                                     [&](platform::Scene& sc) { BuildYard(sc, yard, s); });
    if (c.hasLifes) fresh.prefs().SetInt("Lifes", c.lifes);
    fresh.prefs().SetFloat("BotSpeed", 3.0f);
    // A setting that has nothing to do with lives, stored so that the empty store below proves the
    // wipe takes everything.
    fresh.prefs().SetInt("CameraType", 2);
    fresh.Boot(kYard);
    // The cast is unchecked and relies on the runner using the in-memory store; it gives access to
    // size() and saves, which the preference interface is not used for here.
    auto& store = static_cast<engine::headless::MemoryPrefStore&>(fresh.prefs());
    // Taken after Boot, so that only saves made by the ending are counted.
    int saves = store.saves;
    fresh.Seconds(5.6f);
    EXPECT_TRUE(yard.gameOverPanel->activeSelf());
    EXPECT_FALSE(yard.blackPanel->activeSelf());
    EXPECT_EQ(store.size(), 0u) << "settings go too";
    EXPECT_EQ(store.saves - saves, 2) << "the life, then the wipe";
    EXPECT_EQ(fresh.adverts().interstitials, 1);
    EXPECT_EQ(yard.builds, 1) << "no reload";
    // The build count shows that no reload has run; this shows that none is waiting either.
    EXPECT_FALSE(fresh.engine().scenes().pendingLoad().has_value());
  }
}

// The real in-memory store, with a journal of the lives written into it: the wipe that ends
// the game erases what the life step wrote, so only the journal still shows it.
class JournalledStore : public engine::headless::MemoryPrefStore {
 public:
  void SetInt(const std::string& key, int32_t value) override {
    // Other keys pass through unrecorded, so the journal holds just the sequence of life counts.
    if (key == "Lifes") lifes.push_back(value);
    MemoryPrefStore::SetInt(key, value);
  }
  std::vector<int> lifes;
};

// Drives a bare engine instead of the runner so that the journalled store can be passed in.
TEST(CatchWithoutLives, AMissingLifesKeyEndsTheGameAtOnceAndWritesMinusOne) {
  JournalledStore store;
  engine::headless::HeadlessAdverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  engine::headless::HeadlessAudio audio;
  // The engine receives plain pointers to the services. They are declared before it and are
  // therefore destroyed after it.
  platform::Engine engine({&store, &adverts, &haptics, &system, &audio});
  Yard yard;
  YardSettings s;
  CatchBy(s, false, false);
  engine.scenes().Register(kYard, "yard", [&](platform::Scene& sc) { BuildYard(sc, yard, s); });
  engine.scenes().LoadScene(kYard);
  // 360 frames at 60 a second make 6 s, past the 5.5 s at which the life is taken.
  for (int i = 0; i < 60 * 6; ++i) engine.Frame(app::Runner::kFrame);
  EXPECT_TRUE(game::InventoryManager::gameover_vudi);
  // Comparing the whole vector also proves that the life was written exactly once.
  EXPECT_EQ(store.lifes, std::vector<int>{-1});
  EXPECT_TRUE(yard.gameOverPanel->activeSelf());
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(yard.builds, 1);
}

// The player stands between the chasers, 1 unit from each. Both must stop and attack, but the
// shared steps (warning, scream, life, advert) may happen once only.
TEST_F(CatchTest, BothChasersInReachInTheSameFrameMakeOneEndingOnly) {
  settings.dozaraAt = {1.0f, 0, 0};
  settings.vudiAt = {-1.0f, 0, 0};
  Boot();
  // For two bools, unequal means exactly one is set. Which chaser wins is deliberately left open.
  EXPECT_NE(game::InventoryManager::gameover_dozara, game::InventoryManager::gameover_vudi);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(r.audio().PlayCount("jumpscare"), 1);
  EXPECT_TRUE(y.Agent(y.dozara->gameObject())->isStopped);
  EXPECT_TRUE(y.Agent(y.vudi->gameObject())->isStopped);
  r.Seconds(0.6f);
  EXPECT_EQ(y.Body(y.dozara->gameObject())->TriggerCount("attack"), 1);
  EXPECT_EQ(y.Body(y.vudi->gameObject())->TriggerCount("attack"), 1);
  r.Seconds(5.0f);
  EXPECT_EQ(r.prefs().GetInt("Lifes"), 4) << "one life, not two";
  EXPECT_EQ(r.adverts().interstitials, 1);
}

TEST_F(CatchTest, ACatchAfterTheLevelHasEndedOnlyStopsAndAttacks) {
  CatchBy(settings, false, false);
  // Overrides the position from CatchBy, so that Boot does not already cause a catch.
  settings.vudiAt = {15, 0, 0};
  Boot();
  // The countdown ran out (or the player escaped): both flags are up.
  game::InventoryManager::gameover_dozara = game::InventoryManager::gameover_vudi = true;
  // Remembered before the catch, because an ordinary catch would set it to 0.
  float speed = y.rig.walker->movementSpeed;
  y.vudi->transform()->SetPosition({1.0f, 0, 0});
  r.Frames(1);
  // The log line proves that Vudi did reach the player, so the unchanged state below is not simply
  // the result of a missed catch.
  EXPECT_EQ(r.log().Count("GAME OVER"), 1);
  EXPECT_TRUE(y.Agent(y.vudi->gameObject())->isStopped);
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(y.rig.walker->movementSpeed, speed);
  EXPECT_TRUE(y.rig.canvas->activeSelf());
  EXPECT_FALSE(y.bloodCanvas->activeSelf());
  EXPECT_TRUE(y.timer->timerIsRunning);
  // Long enough to pass every later step, including the one at 5.5 s that would take a life.
  r.Seconds(6.0f);
  EXPECT_EQ(y.Body(y.vudi->gameObject())->TriggerCount("attack"), 1);
  EXPECT_EQ(r.prefs().GetInt("Lifes"), 5);
  EXPECT_EQ(y.builds, 1);
  EXPECT_EQ(r.adverts().interstitials, 0);
}

// The steps must run on game time. Twenty seconds at time scale 0 would cover the whole ending if
// any step used unscaled time.
TEST_F(CatchTest, APauseDuringTheCatchFreezesEveryStepOfIt) {
  CatchBy(settings, true, false);
  Boot();
  r.Seconds(0.3f);
  r.engine().time().timeScale = 0;
  r.Seconds(20.0f);
  platform::Animator* body = y.Body(y.dozara->gameObject());
  EXPECT_EQ(body->TriggerCount("attack"), 0);
  EXPECT_TRUE(y.parts[0]->GetComponent<platform::Rigidbody>()->isKinematic());
  EXPECT_EQ(r.prefs().GetInt("Lifes"), 5);
  r.engine().time().timeScale = 1;
  // 0.3 s before the pause plus 0.25 s after it crosses the attack at 0.5 s.
  r.Seconds(0.25f);  // 0.55 s of game time since the catch
  EXPECT_EQ(body->TriggerCount("attack"), 1);
  // Brings game time to 5.55 s, just past the loss of the life.
  r.Seconds(5.0f);
  EXPECT_EQ(r.prefs().GetInt("Lifes"), 4);
}

}  // namespace
}  // namespace chasers_test
