// Footsteps over the night: the player's own steps and the chasers' are heard above the night's
// bed of wind and far-off organ, and the player's stand within 6 dB of a chaser's music heard
// from 2 m. Levels are the loudest tenth of a second of each clip (its RMS) at the gain the
// level gives it, in decibels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "kit/movement_audio.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "tests/support/level_session.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::Vec3;

float LoudestDb(const AudioClip& clip, float gain) {
  const size_t window = size_t(clip.sampleRate / 10);
  double best = 0;
  for (size_t start = 0; start + window <= clip.samples.size() || start == 0; start += window / 4) {
    double sum = 0;
    const size_t end = std::min(clip.samples.size(), start + window);
    for (size_t i = start; i < end; ++i) {
      const double v = clip.samples[i] / 32768.0;
      sum += v * v;
    }
    best = std::max(best, std::sqrt(sum / double(window)));
    if (end == clip.samples.size()) break;
  }
  return 20.0f * std::log10(float(best) * gain + 1e-9f);
}

// The gain a source gives its clip heard from `distance` away.
float GainAt(const AudioSource& s, float distance, float scale = 1.0f) {
  platform::Listener listener;
  listener.position = s.transform()->position() + Vec3{distance, 0, 0};
  return platform::SpatialMix(s.volume * scale, s.spatialBlend, s.minDistance, s.maxDistance,
                              s.transform()->position(), listener)
      .volume;
}

TEST(FootstepLevels, StepsAreHeardOverTheNightAndThePlayersMatchTheChaseMusicAtTwoMetres) {
  for (int index : {scenes::level::kThirdPersonIndex, scenes::level::kFirstPersonIndex}) {
    SCOPED_TRACE(index);
    level_test::LevelSession s;
    s.Boot(index);
    auto& steps = s.One<kit::MovementAudio>();
    ASSERT_FALSE(steps.footstepClips.empty());
    ASSERT_NE(steps.audioSource, nullptr);
    // The quietest of the player's steps, at the lowest volume the random draw gives.
    float player = 1e9f;
    for (const auto& clip : steps.footstepClips)
      player = std::min(player,
                        LoudestDb(*clip, GainAt(*steps.audioSource, 0,
                                                steps.audioClipVolume - steps.randomVolumeRange)));
    float loudestPlayer = -1e9f;
    for (const auto& clip : steps.footstepClips)
      loudestPlayer = std::max(
          loudestPlayer, LoudestDb(*clip, GainAt(*steps.audioSource, 0,
                                                 steps.audioClipVolume + steps.randomVolumeRange)));

    platform::GameObject& night = s.Get("NightAmbience");
    auto* bed = night.GetComponent<AudioSource>();
    ASSERT_NE(bed, nullptr);
    const float nightDb = LoudestDb(*bed->clip, GainAt(*bed, 10));

    for (const char* name : {"Vudi", "Dozara"}) {
      SCOPED_TRACE(name);
      platform::GameObject* chaser = s.runner.FindAny(name);
      ASSERT_NE(chaser, nullptr);
      auto* music = chaser->GetComponent<AudioSource>();
      ASSERT_NE(music, nullptr);
      const float musicDb = LoudestDb(*music->clip, GainAt(*music, 2));
      platform::Transform* model = chaser->transform()->Find("model");
      ASSERT_NE(model, nullptr);
      auto* chaserSteps = model->gameObject()->GetComponent<AudioSource>();
      ASSERT_NE(chaserSteps, nullptr);
      const float chaserStepDb = LoudestDb(*chaserSteps->clip, GainAt(*chaserSteps, 2));
      EXPECT_LE(std::fabs(player - musicDb), 6.0f);
      EXPECT_LE(std::fabs(loudestPlayer - musicDb), 6.0f);
      EXPECT_GE(player, nightDb + 6.0f) << "the player's steps over the night";
      EXPECT_GE(chaserStepDb, nightDb + 6.0f) << "a chaser's steps over the night, from 2 m";
      EXPECT_GE(music->volume, 1.0f) << "the music kept at its level";
    }
  }
}

}  // namespace
