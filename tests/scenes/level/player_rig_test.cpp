/*
 * Builds the player rig by itself in a small scene and checks what BuildPlayerRig wired together,
 * in third person and in first person. Each test makes a Built, whose constructor registers the
 * scene, boots it and leaves the finished rig in a member for the checks to read. Some checks
 * compare pointers inside the rig; others press the on-screen buttons or hit-test the screen
 * through the same runner. The rig points at objects of the running scene, so a Built has to
 * outlive every use of its rig.
 */
#include "scenes/level/player_rig.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "kit/camera_distance_raycaster.h"
#include "kit/movement_audio.h"
#include "kit/walker_controller.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using scenes::level::PlayerRig;

struct Built {
  app::Runner r{[] {
    app::Runner::Options o;
    o.registerScenes = false;
    return o;
  }()};
  PlayerRig rig;
  explicit Built(bool firstPerson) {
    // The builder writes through the captured this, and rig is filled once Boot(1) below has run
    // it. A Built that was copied or moved would leave the registered builder writing to the old
    // object.
    r.engine().scenes().Register(1, "rig", [=, this](platform::Scene& s) {
      scenes::level::PlayerRigLayout layout;
      layout.firstPerson = firstPerson;
      rig = scenes::level::BuildPlayerRig(s, layout);
    });
    r.Boot(1);
  }
};

TEST(PlayerRig, ThePlayerIsATaggedCapsuleOnItsOwnLayerThatNeverTips) {
  for (bool firstPerson : {false, true}) {
    Built b(firstPerson);
    EXPECT_EQ(b.r.scene().FindWithTag("Player"), b.rig.player);
    EXPECT_EQ(b.rig.player->layer, 8);
    // The mask 5 is layers 0 and 2 (binary 101). Layer 8 gives 1 << 8 = 256, and 256 & 5 is 0; a
    // player on layer 0 or 2 would fail here.
    EXPECT_EQ((1u << b.rig.player->layer) & 5u, 0u) << "outside the head-room probe's layers";
    auto c = b.rig.body->constraints();
    EXPECT_TRUE(c.freezeRotationX && c.freezeRotationY && c.freezeRotationZ);
    EXPECT_EQ(b.rig.walker->characterInput, b.rig.input);
    EXPECT_EQ(b.rig.walker->cameraTransform, b.rig.cameraRig->transform());
    EXPECT_EQ(platform::Camera::Main(b.r.scene()), b.rig.cameraComponent);
    EXPECT_EQ(b.rig.crouchHead->gameObject()->name, "CrouchHead");
    EXPECT_EQ(b.rig.movementAudio->footstepClips.size(), 4u);
    EXPECT_TRUE(b.rig.movementAudio->jumpClip && b.rig.movementAudio->landClip);
  }
}

// The capsule the rig is built with is the one the crouch control stands the player up in: a
// crouch and a stand give back the player's size from the start.
TEST(PlayerRig, ThePlayerIsBuiltStandingAsTheCrouchControlStandsHim) {
  for (bool firstPerson : {false, true}) {
    Built b(firstPerson);
    const float height = b.rig.capsule->height();
    const platform::Vec3 centre = b.rig.capsule->center();
    b.r.Tap("Crouch_Button", 5);
    EXPECT_LT(b.rig.capsule->height(), height) << "the crouch did not take";
    // The same button undoes the crouch, so height and centre must have been read before the first
    // tap to be the built values.
    b.r.Tap("Crouch_Button", 5);
    EXPECT_FLOAT_EQ(b.rig.capsule->height(), height);
    EXPECT_EQ(b.rig.capsule->center(), centre);
  }
}

TEST(PlayerRig, EachLevelGetsItsOwnInputAvatarAndCamera) {
  Built tp(false);
  EXPECT_NE(tp.rig.inputTP, nullptr);
  EXPECT_EQ(tp.rig.player->GetComponent<game::MyCustomCharacterInputFP>(), nullptr);
  EXPECT_EQ(tp.rig.inputTP->Tumbo, tp.rig.tumboAnimator);
  EXPECT_EQ(tp.rig.walker->Tumbo, tp.rig.tumboAnimator);
  EXPECT_FALSE(tp.rig.walker->FirstPerson);
  EXPECT_TRUE(tp.rig.distanceRaycaster->enabled());

  Built fp(true);
  EXPECT_NE(fp.rig.inputFP, nullptr);
  EXPECT_EQ(fp.rig.player->GetComponent<game::MyCustomCharacterInputScript>(), nullptr);
  // First person has no avatar at all, so the animator checks above apply to third person alone.
  EXPECT_EQ(fp.rig.tumbo, nullptr);
  EXPECT_EQ(fp.rig.inputFP->Third_P_Camera, fp.rig.camera->transform());
  EXPECT_TRUE(fp.rig.walker->FirstPerson && fp.rig.mover != nullptr);
  EXPECT_FALSE(fp.rig.distanceRaycaster->enabled()) << "the eyes are never pulled in";
}

TEST(PlayerRig, TheControlsSitWhereAThumbReachesThemAndTakeTheirOwnPresses) {
  Built b(false);
  // The size is set before any position is read, which makes x = 960 and y = 540 the middle of the
  // screen. Screen y grows upward, so a stick below 540 is in the lower half.
  b.r.engine().screen() = {1920, 1080};
  auto& events = b.r.engine().eventSystem();
  const platform::Vec2 stick = b.r.CenterOf("Joystick");
  EXPECT_LT(stick.x, 960);
  EXPECT_LT(stick.y, 540) << "bottom left";
  for (const char* name : {"Jump_Button", "Crouch_Button"}) {
    platform::Vec2 at = b.r.CenterOf(name);
    EXPECT_GT(at.x, 960) << name;
    EXPECT_EQ(events.HitTest(at)->name, name) << "drawn over the look area";
  }
  EXPECT_EQ(events.HitTest({1500, 800})->name, "LookArea");
  EXPECT_EQ(events.HitTest({400, 900}), nullptr) << "the left half above the joystick is free";
  // Exactly one listener each: a second one would run the action twice for a single press.
  EXPECT_EQ(b.rig.jumpButton->onPointerDown.size(), 1u);
  EXPECT_EQ(b.rig.jumpButton->onPointerUp.size(), 1u);
  EXPECT_EQ(b.rig.crouchButton->onPointerDown.size(), 1u);
}

}  // namespace
