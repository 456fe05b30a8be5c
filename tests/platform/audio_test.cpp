#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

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
  EXPECT_EQ(r.audio().PlayCount("click"), 2);
}

TEST_F(AudioFixture, TheGlobalPauseHoldsVoicesWhereTheyAre) {
  source->Play();
  r.engine().audio().SetPaused(true);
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
  EXPECT_EQ(r.audio().played.size(), 1u);
}

}  // namespace
