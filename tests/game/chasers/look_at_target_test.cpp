/*
 * Runs a LookAtTarget on a camera rig parented to a player and compares the rig's pose with
 * figures worked out by hand. The fixture builds a small scene and boots it with both flags off. A
 * test then sets ok, which starts the level turn and the backing away, and perhaps ok2, which
 * starts the sinking, before running frames. The expected distances rest on a speed of one unit
 * per second and a frame of 1/60 s, unless a test passes its own frame length.
 */
#include "game/chasers/look_at_target.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// A first-person rig at eye height on the player, looking along +x; the chaser's face stands
// ahead and above, to the left.
struct SinkingView : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  GameObject* player = nullptr;
  GameObject* rig = nullptr;
  GameObject* face = nullptr;
  game::LookAtTarget* look = nullptr;

  void SetUp() override {
    // The builder captures the fixture by reference, and the pointers stay null until Boot(1) has
    // built the scene, so tests may use them only after SetUp.
    r.engine().scenes().Register(1, "view", [&](platform::Scene& s) {
      player = s.CreateGameObject("Player");
      rig = s.CreateGameObject("CameraRig", player->transform());
      rig->transform()->SetLocalPosition({0, 2, 0});
      rig->transform()->SetRotation(Quat::Euler(0, 90, 0));
      face = s.CreateGameObject("Face");
      face->transform()->SetPosition({-3, 4, 6});
      look = rig->AddComponent<game::LookAtTarget>();
      look->Tumbo = face->transform();
    });
    r.Boot(1);
  }
  Vec3 Forward() const { return rig->transform()->forward(); }
};

TEST_F(SinkingView, NothingMovesUntilTurningIsSwitchedOn) {
  r.Frames(30);
  EXPECT_EQ(rig->transform()->localPosition(), Vec3(0, 2, 0));
  EXPECT_LT(Quat::Angle(rig->transform()->rotation(), Quat::Euler(0, 90, 0)), 1e-3f);
}

TEST_F(SinkingView, FirstPhaseBacksAwayAtOneUnitPerSecondAndFacesTheTargetLevel) {
  look->ok = true;
  r.Frames(1);
  Vec3 p = rig->transform()->position();
  // One frame backwards along +x (the facing before the turn), then turned at a fraction of
  // 102 x 1/60 = 1.7, clamped: the whole way at once.
  EXPECT_NEAR(p.x, -1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  // Measured from where the rig stands after its step back, since the turn is taken from there:
  // roughly (-2.983, 0, 6) before normalising. The y is dropped because this phase ignores the
  // target's height.
  Vec3 want = Vec3(-3 - p.x, 0, 6 - p.z).Normalized();
  EXPECT_NEAR(Dot(Forward(), want), 1.0f, 1e-4f);
  EXPECT_NEAR(Forward().y, 0.0f, 1e-4f) << "the first phase keeps the view level";
  for (int frame = 0; frame < 60; ++frame) {
    Vec3 from = rig->transform()->position();
    // Read before the frame runs, because each step follows the facing held before that frame's
    // turn.
    Vec3 back = -Forward();
    r.Frames(1);
    Vec3 step = rig->transform()->position() - from;
    EXPECT_NEAR(Dot(step, back), 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(step.Magnitude(), 1.0f / 60.0f, 1e-5f);
  }
  EXPECT_NEAR(rig->transform()->localPosition().y, 2.0f, 1e-4f);
}

TEST_F(SinkingView, SecondPhaseSinksAtOneUnitPerSecondDownToItsLimitLookingStraightAtTheTarget) {
  look->ok = true;
  r.Frames(1);
  look->ok2 = true;
  // Taken after the first phase has already shifted x, so the check below sees only what the
  // second phase adds.
  Vec3 start = rig->transform()->position();
  r.Seconds(1.0f);
  EXPECT_NEAR(rig->transform()->position().y, start.y - 1.0f, 1e-3f);
  EXPECT_NEAR(rig->transform()->position().x, start.x, 1e-5f) << "straight down, no backing";
  Vec3 toFace = (face->transform()->position() - rig->transform()->position()).Normalized();
  EXPECT_NEAR(Dot(Forward(), toFace), 1.0f, 1e-3f);
  // After one second the local height is about 1, so reaching -1.5 takes another 2.5 s; five
  // seconds leaves it resting at the limit.
  r.Seconds(5.0f);
  // It stops at the first frame that takes it to -1.5 or below.
  float y = rig->transform()->localPosition().y;
  EXPECT_LE(y, -1.5f);
  EXPECT_GT(y, -1.5f - 1.0f / 60.0f - 1e-4f);
}

TEST_F(SinkingView, ShortFramesTurnOnlyPartOfTheWay) {
  look->ok = true;
  float before =
      Quat::Angle(rig->transform()->rotation(), Quat::LookRotation(Vec3(-3, 0, 6).Normalized()));
  r.Frames(1, 0.002f);  // fraction 102 x 0.002 = 0.204
  float after =
      Quat::Angle(rig->transform()->rotation(), Quat::LookRotation(Vec3(-3, 0, 6).Normalized()));
  // The angle starts near 116.6 degrees, so about 92.8 should remain. The tolerance covers the
  // small change of direction from backing 0.002 units.
  EXPECT_NEAR(after, before * (1.0f - 0.204f), 0.5f);
}

TEST_F(SinkingView, APauseFreezesTheCamera) {
  look->ok = true;
  look->ok2 = true;
  r.engine().time().timeScale = 0;
  Vec3 p = rig->transform()->position();
  r.Frames(30);
  EXPECT_EQ(rig->transform()->position(), p);
}

}  // namespace
