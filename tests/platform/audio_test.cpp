/*
 * Plays clips through a headless audio backend and reads back which voices run and how each is
 * mixed. One fixture has a lone source for play, stop, pause and disable; the other adds a camera
 * and a placed source beside a flat one, to follow volume and pan as things move. The mixing
 * formula is also tested directly, without a scene. Clip lengths and waits are chosen together, so
 * that a voice still playing, or ended, proves the point.
 */
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

// The sample count alone gives the clip its length: 0.5 s is half of `sampleRate` samples, all
// zero.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.resize(static_cast<size_t>(seconds * float(c->sampleRate)));
  return c;
}

struct AudioFixture : ::testing::Test {
  app::Runner r{[] {
    app::Runner::Options o;
    o.registerScenes = false;
    return o;
  }()};
  AudioSource* source = nullptr;
  void SetUp() override {
    r.engine().scenes().Register(1, "fixture", [&](platform::Scene& s) {
      source = s.CreateGameObject("speaker")->AddComponent<AudioSource>();
      source->clip = Clip("click", 0.5f);
    });
    r.Boot(1);
  }
};

TEST_F(AudioFixture, ASourcePlaysForItsClipsLengthAndStopCutsIt) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  r.Seconds(0.6f);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Starts are counted, so the play that Stop cut short is included.
  EXPECT_EQ(r.audio().PlayCount("click"), 2);
}

TEST_F(AudioFixture, TheGlobalPauseHoldsVoicesWhereTheyAre) {
  source->Play();
  r.engine().audio().SetPaused(true);
  // Four times the clip's length: a voice that still advanced would have ended by now.
  r.Seconds(2.0f);
  EXPECT_TRUE(source->isPlaying());
  r.engine().audio().SetPaused(false);
  r.Seconds(0.6f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, ADisabledSourceNeitherPlaysNorKeepsPlaying) {
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->PlayOneShot(Clip("boom", 1.0f));
  // Just the first Play got through; the Play and the one-shot made while disabled left no entry.
  EXPECT_EQ(r.audio().played.size(), 1u);
}

TEST(SpatialMix, FadesBetweenTheTwoDistancesAndPansToTheSideTheSourceIsOn) {
  // The second vector is the listener's right: a source along it pans to 1, one along z to 0.
  const platform::Listener at0{{0, 0, 0}, {1, 0, 0}};
  struct Case {
    float blend;
    platform::Vec3 where;
    float volume, pan;
  };
  // Volumes here are before the source's own 0.8. The fade is linear from 1 to 30: at (5, 0, 0) it
  // is 1 - 4/29 = 0.862, and 0.69 after the 0.8. Pan is the sideways part of the direction, -3 /
  // 4.243 = -0.707 for (-3, 0, 3). The blend scales both the fade and the pan.
  const Case cases[] = {
      {1.0f, {0, 0, 0.5f}, 1.0f, 0.0f},              // inside the minimum distance: whole
      {1.0f, {0, 0, 1.0f}, 1.0f, 0.0f},              // at it
      {1.0f, {0, 0, 15.5f}, 0.5f, 0.0f},             // half way to the maximum
      {1.0f, {0, 0, 30.0f}, 0.0f, 0.0f},             // at the maximum: silent
      {1.0f, {0, 0, 90.0f}, 0.0f, 0.0f},             // beyond it
      {1.0f, {5, 0, 0}, 1.0f - 4.0f / 29.0f, 1.0f},  // hard right
      {1.0f, {-3, 0, 3}, 1.0f - (std::sqrt(18.0f) - 1.0f) / 29.0f, -std::sqrt(0.5f)},
      {0.0f, {-25, 0, 0}, 1.0f, 0.0f},    // an interface sound: where it is does not count
      {0.5f, {0, 0, 30.0f}, 0.5f, 0.0f},  // half placed: half the fade
      {0.5f, {10, 0, 0}, 1.0f - 0.5f * 9.0f / 29.0f, 0.5f},
  };
  for (const Case& c : cases) {
    platform::VoiceMix m = platform::SpatialMix(0.8f, c.blend, 1.0f, 30.0f, c.where, at0);
    EXPECT_NEAR(m.volume, 0.8f * c.volume, 1e-4f) << c.where.x << "," << c.where.z;
    EXPECT_NEAR(m.pan, c.pan, 1e-4f) << c.where.x << "," << c.where.z;
  }
  // A source on the listener itself is centred, not undefined.
  EXPECT_EQ(platform::SpatialMix(1, 1, 1, 30, {0, 0, 0}, at0).pan, 0.0f);
}

// A camera looking down +z at the origin, and two sources: one placed in the world, one an
// interface sound, both 20 units to the right.
struct SpatialFixture : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  AudioSource* placed = nullptr;
  AudioSource* flat = nullptr;
  platform::GameObject* camera = nullptr;
  void SetUp() override {
    r.engine().scenes().Register(1, "fixture", [&](platform::Scene& s) {
      camera = s.CreateGameObject("MainCamera");
      camera->tag = "MainCamera";
      camera->AddComponent<platform::Camera>();
      auto* a = s.CreateGameObject("placed");
      a->transform()->SetPosition({20, 0, 0});
      placed = a->AddComponent<AudioSource>();
      placed->clip = Clip("chase", 5.0f);
      // The other source keeps the default blend, which has to be 0 for it to act as an interface
      // sound.
      placed->spatialBlend = 1.0f;
      auto* b = s.CreateGameObject("flat");
      b->transform()->SetPosition({20, 0, 0});
      flat = b->AddComponent<AudioSource>();
      flat->clip = Clip("click", 5.0f);
    });
    r.Boot(1);
  }
  // A missing voice is recorded as a failure and replaced by an empty one, so callers can go on to
  // read `.mix` without following a null pointer.
  const engine::headless::HeadlessAudio::Voice& Heard(const std::string& clip) {
    const auto* v = r.audio().Playing(clip);
    EXPECT_NE(v, nullptr) << clip;
    static const engine::headless::HeadlessAudio::Voice none{};
    return v ? *v : none;
  }
};

TEST_F(SpatialFixture, APlacedSourceIsHeardFromTheCameraFromItsFirstSampleOn) {
  placed->Play();
  flat->Play();
  // No frame has run since Play, so Play itself must set the mix. At 20 units the fade is 1 -
  // 19/29 = 0.345.
  EXPECT_NEAR(Heard("chase").mix.volume, 1.0f - 19.0f / 29.0f, 1e-4f);
  EXPECT_NEAR(Heard("chase").mix.pan, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Heard("click").mix.volume, 1.0f);
  EXPECT_FLOAT_EQ(Heard("click").mix.pan, 0.0f);
}

TEST_F(SpatialFixture, TheMixFollowsTheSourceTheCameraAndTheVolumeEveryFrame) {
  placed->Play();
  placed->gameObject()->transform()->SetPosition({0, 0, 1});
  r.Frames(1);
  EXPECT_NEAR(Heard("chase").mix.volume, 1.0f, 1e-4f);
  EXPECT_NEAR(Heard("chase").mix.pan, 0.0f, 1e-4f);
  // The camera turns half round: what was ahead on the left is now behind on the right.
  placed->gameObject()->transform()->SetPosition({-10, 0, 5});
  camera->transform()->SetRotation(platform::Quat::Euler(0, 180, 0));
  r.Frames(1);
  // Half a turn makes the camera's right -x, so a source 10 to that side and 5 behind pans to 10 /
  // sqrt(125) = 0.89.
  EXPECT_GT(Heard("chase").mix.pan, 0.5f);
  placed->volume = 0.0f;
  r.Frames(1);
  EXPECT_FLOAT_EQ(Heard("chase").mix.volume, 0.0f);
}

TEST_F(SpatialFixture, OneShotsArePlacedTooAndFallSilentWithTheirSource) {
  placed->PlayOneShot(Clip("step", 5.0f), 0.5f);
  EXPECT_NEAR(Heard("step").mix.volume, 0.5f * (1.0f - 19.0f / 29.0f), 1e-4f);
  placed->gameObject()->transform()->SetPosition({-2, 0, 0});
  r.Frames(1);
  EXPECT_NEAR(Heard("step").mix.volume, 0.5f * (1.0f - 1.0f / 29.0f), 1e-4f);
  EXPECT_LT(Heard("step").mix.pan, -0.99f);
  placed->SetEnabled(false);
  EXPECT_EQ(r.audio().Playing("step"), nullptr);
}

TEST_F(SpatialFixture, ALoopingVoiceEndsWithItsScene) {
  placed->loop = true;
  placed->Play();
  r.engine().scenes().Register(2, "empty", [](platform::Scene&) {});
  // A looping voice has no end of its own, so its absence afterwards comes from the unload.
  r.Boot(2);
  EXPECT_EQ(r.audio().Playing("chase"), nullptr);
}

TEST_F(SpatialFixture, ACopyOfAPlayingSourceDoesNotOwnItsVoice) {
  placed->loop = true;
  placed->Play();
  platform::GameObject* copy =
      r.scene().Instantiate(*placed->gameObject(), {0, 0, 0}, platform::Quat{});
  auto* other = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(other->isPlaying());
  // Had the copy taken over the voice, this Stop would silence the original.
  other->Stop();
  EXPECT_TRUE(placed->isPlaying());
}

TEST_F(SpatialFixture, TheBackgroundHoldIsApartFromTheGamesPause) {
  flat->Play();
  r.engine().audio().SetPaused(true);
  // Going to the background and back must clear its own hold and leave the game's pause as it was.
  r.engine().ApplicationPause(true);
  r.engine().ApplicationPause(false);
  EXPECT_TRUE(r.engine().audio().paused());
  EXPECT_FALSE(r.engine().audio().suspended());
  // Each 6 s wait outlasts the 5 s clip, so a voice still playing must have been held.
  r.Seconds(6.0f);
  EXPECT_TRUE(flat->isPlaying());  // still held by the game's pause
  r.engine().audio().SetPaused(false);
  r.engine().ApplicationPause(true);
  r.Seconds(6.0f);
  EXPECT_TRUE(flat->isPlaying());  // held by the background
  r.engine().ApplicationPause(false);
  r.Seconds(6.0f);
  EXPECT_FALSE(flat->isPlaying());
}

}  // namespace
