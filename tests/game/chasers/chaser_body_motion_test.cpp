/*
 * Runs a chaser's body through real frames: the fixture boots a small scene, and each test sets
 * the animator's "Speed" float or "attack" trigger, advances time, then reads limb rotations, the
 * footfall count and the step sounds played. The motion's footfall event is wired to the footsteps
 * component on the same object, so one footfall travels from the walk through to the audio play
 * count. Rotations are measured as an angle from identity, the pose of a body standing straight.
 */
#include "game/chasers/chaser_body_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/runner/runner.h"
#include "game/chasers/dozara_foot_steps.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Quat;

// A chaser's body as the level lays it out: the animator, the footsteps with their sound, and
// the walk whose footfalls call them.
struct Body : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  platform::Animator* model = nullptr;
  game::ChaserBodyMotion* motion = nullptr;
  GameObject* leftLeg = nullptr;
  GameObject* leftArm = nullptr;

  void SetUp() override {
    r.engine().scenes().Register(1, "body", [&](platform::Scene& s) {
      GameObject* body = s.CreateGameObject("model");
      model = body->AddComponent<platform::Animator>();
      auto* steps = body->AddComponent<platform::AudioSource>();
      auto clip = std::make_shared<platform::AudioClip>();
      clip->name = "chaser_step";
      clip->samples.assign(2000, 100);
      steps->clip = clip;
      auto* feet = body->AddComponent<game::DozaraFootSteps>();
      leftLeg = s.CreateGameObject("LeftLeg", body->transform());
      leftArm = s.CreateGameObject("LeftArm", body->transform());
      motion = body->AddComponent<game::ChaserBodyMotion>();
      motion->animator = model;
      motion->leftLeg = leftLeg->transform();
      motion->leftArm = leftArm->transform();
      motion->stepsPerSecond = 2.0f;
      motion->footfall.AddListener([feet] { feet->anim_footsteps(); });
    });
    // The scene's builder sets the fixture's pointers, so they are null until this boot has loaded
    // scene 1.
    r.Boot(1);
  }
};

TEST_F(Body, EachFootfallOfTheWalkReplaysTheStepSoundFromItsStart) {
  struct Case {
    float speed;
    float seconds;
    int footfalls;
  };
  // At two steps a second, 1.05 s is 2.1 steps and 2.05 s is 4.1, giving 2 and 4 whole footfalls.
  // The extra 0.05 s keeps each count clear of the boundary.
  const Case cases[] = {{0.0f, 2.0f, 0}, {0.2f, 1.05f, 2}, {0.2f, 2.05f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Speed " << c.speed << " for " << c.seconds << " s");
    // All cases share one body, so both totals are compared as differences from here.
    int before = motion->footfalls();
    int sounds = r.audio().PlayCount("chaser_step");
    model->SetFloat("Speed", c.speed);
    r.Seconds(c.seconds);
    EXPECT_EQ(motion->footfalls() - before, c.footfalls);
    EXPECT_EQ(r.audio().PlayCount("chaser_step") - sounds, c.footfalls);
    model->SetFloat("Speed", 0.0f);
    // One frame at zero speed lets the motion see the stop, so the next case begins a new walk.
    r.Frames(1);
  }
}

TEST_F(Body, TheIdleBodyStandsStraightAndTheWalkSwingsItsLegs) {
  model->SetFloat("Speed", 0.2f);
  r.Seconds(0.25f);
  const float walking = Quat::Angle(leftLeg->transform()->localRotation(), Quat::Identity());
  EXPECT_GT(walking, 5.0f);
  model->SetFloat("Speed", 0.0f);
  r.Frames(1);
  // The walk fades out over the blend rather than snapping straight...
  const float fading = Quat::Angle(leftLeg->transform()->localRotation(), Quat::Identity());
  EXPECT_GT(fading, 0.5f);
  EXPECT_LT(fading, walking);
  // ... and the body stands straight once it is over.
  r.Seconds(motion->blendSeconds + 0.05f);
  EXPECT_LT(Quat::Angle(leftLeg->transform()->localRotation(), Quat::Identity()), 1e-3f);
}

TEST_F(Body, TheWalkFadesInFromStandingWithoutAJump) {
  model->SetFloat("Speed", 0.2f);
  float last = 0, worst = 0;
  for (int i = 0; i < 20; ++i) {
    r.Frames(1);
    const float now = Quat::Angle(leftLeg->transform()->localRotation(), Quat::Identity());
    // The first reading is compared with zero, so a jump on the very first walking frame counts
    // too.
    worst = std::max(worst, std::fabs(now - last));
    last = now;
  }
  EXPECT_GT(last, 5.0f);
  EXPECT_LT(worst, 6.0f) << "degrees in one frame";
}

TEST_F(Body, TheAttackThrowsTheArmsForwardOnceAndTakesTheTrigger) {
  model->SetTrigger("attack");
  r.Frames(1);
  EXPECT_TRUE(motion->attacking());
  // The motion consumes the trigger in the frame that starts the attack, so one trigger gives one
  // throw.
  EXPECT_FALSE(model->IsTriggerSet("attack"));
  EXPECT_GT(Quat::Angle(leftArm->transform()->localRotation(), Quat::Identity()), 60.0f);
  r.Seconds(1.0f);
  EXPECT_FALSE(motion->attacking());
}

TEST_F(Body, AfterTheAttackTheBodyHoldsTheCatchPoseUntilItWalksAgain) {
  model->SetTrigger("attack");
  // The half second past the attack is time for the catch pose to reach full weight.
  r.Seconds(motion->attackSeconds + 0.5f);
  EXPECT_FLOAT_EQ(motion->catchWeight(), 1.0f);
  // Reaching out high, over the attack's throw.
  EXPECT_GT(Quat::Angle(leftArm->transform()->localRotation(), Quat::Identity()), 100.0f);
  EXPECT_GT(Quat::Angle(leftLeg->transform()->localRotation(), Quat::Identity()), 5.0f)
      << "feet apart";
  r.Seconds(2.0f);
  EXPECT_FLOAT_EQ(motion->catchWeight(), 1.0f) << "held";
  model->SetFloat("Speed", 0.2f);
  r.Seconds(0.5f);
  EXPECT_FLOAT_EQ(motion->catchWeight(), 0.0f);
}

}  // namespace
