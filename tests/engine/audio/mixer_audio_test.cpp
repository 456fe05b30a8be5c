// The mixer through SDL's "disk" audio driver, which writes what the sound card would play to a
// file: what the device was asked becomes samples we can read back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/mixer_audio.h"
#include "engine/headless/headless_services.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using engine::audio::MixerAudio;
using platform::AudioClip;
using platform::AudioSource;
using platform::Vec3;

std::shared_ptr<const AudioClip> Tone(float seconds, float hz = 440.0f) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->sampleRate = 22050;
  c->samples.resize(static_cast<size_t>(seconds * float(c->sampleRate)));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = static_cast<int16_t>(
        12000.0f * std::sin(2.0f * platform::kPi * hz * float(i) / float(c->sampleRate)));
  return c;
}

// Interleaved 16-bit stereo, as the mixer was opened.
struct Recording {
  std::vector<int16_t> samples;
  // Sums absolute sample values for one ear: channel 0 starts at index 0 and channel 1 at index 1,
  // and the step of two keeps to that side of each stereo pair. Without the absolute value a
  // sine's halves would cancel out.
  double Energy(int channel) const {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2)
      sum += std::abs(double(samples[i]));
    return sum;
  }
  int Peak() const {
    int peak = 0;
    // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
  }
};

// Routes SDL's output into a file for the life of the fixture.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "mixer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  void TearDown() override {
    std::remove(path_.c_str());
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  // Runs `body` with an open device, waits until the driver has written `seconds` more of
  // sound after it, closes the device and reads what it wrote.
  Recording Record(const std::function<void(MixerAudio&)>& body, double seconds = 0.35) {
    {
      MixerAudio device(log_);
      EXPECT_FALSE(device.silent()) << (log_.Lines().empty() ? "" : log_.Lines().back());
      body(device);
      EXPECT_TRUE(AwaitWritten(seconds));
    }
    Recording r;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(0, std::ios::end);
    auto bytes = static_cast<size_t>(in.tellg());
    in.seekg(0);
    r.samples.resize(bytes / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(r.samples.data()),
            static_cast<std::streamsize>(r.samples.size() * sizeof(int16_t)));
    return r;
  }
  // Waits until the device has written `seconds` of sound (44.1 kHz, 16-bit stereo) beyond what
  // the file held when called: the driver writes at the sound card's pace, so on a busy machine
  // that takes longer than the seconds themselves. False after 20 s without.
  ::testing::AssertionResult AwaitWritten(double seconds) {
    const auto want = Written() + static_cast<std::uintmax_t>(seconds * 44100.0 * 4.0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Written() < want) {
      if (std::chrono::steady_clock::now() > until)
        return ::testing::AssertionFailure()
               << "the device wrote " << Written() << " bytes, wanted " << want << " within 20 s";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionSuccess();
  }
  std::uintmax_t Written() const {
    std::error_code e;
    const std::uintmax_t size = std::filesystem::file_size(path_, e);
    return e ? 0 : size;
  }
  platform::Log log_;
  std::string path_;
};

TEST_F(DiskAudio, APlayedClipReachesTheSpeakers) {
  auto clip = Tone(0.3f);
  // A positive return is a voice id; 0 means the play was refused. The default 350 ms of recording
  // outlasts the 300 ms clip.
  Recording r = Record([&](MixerAudio& d) { EXPECT_GT(d.Play(clip, {1.0f, 0.0f}, false), 0); });
  ASSERT_FALSE(r.samples.empty());
  EXPECT_GT(r.Peak(), 4000);
  // Centred: both ears alike.
  EXPECT_NEAR(r.Energy(0) / r.Energy(1), 1.0, 0.05);
}

TEST_F(DiskAudio, NothingIsHeardWhileThePauseOrTheBackgroundHolds) {
  auto clip = Tone(0.3f);
  for (bool background : {false, true}) {
    int voice = 0;
    Recording r = Record([&](MixerAudio& d) {
      if (background)
        d.SetSuspended(true);
      else
        d.SetPaused(true);
      voice = d.Play(clip, {1.0f, 0.0f}, true);
      // Long enough for the tone to be heard, were it not held.
      ASSERT_TRUE(AwaitWritten(0.15));
      // Held, not stopped: it goes on from where it stood once the hold is lifted.
      EXPECT_TRUE(d.IsPlaying(voice));
    });
    ASSERT_FALSE(r.samples.empty());
    EXPECT_EQ(r.Peak(), 0) << (background ? "background" : "pause");
  }
}

TEST_F(DiskAudio, LiftingTheBackgroundKeepsTheGamesPause) {
  auto clip = Tone(0.3f);
  Recording r = Record([&](MixerAudio& d) {
    d.SetPaused(true);
    d.SetSuspended(true);
    d.Play(clip, {1.0f, 0.0f}, true);
    // Pause and suspension have to be kept as two separate states. If they shared one flag, this
    // call would also undo SetPaused and the looping tone would show up in the recording.
    d.SetSuspended(false);
  });
  EXPECT_EQ(r.Peak(), 0);
}

TEST_F(DiskAudio, AStoppedVoiceFallsSilentAndAnotherCanPlay) {
  // Two seconds, so that the unlooped second voice cannot end within the recording.
  auto clip = Tone(2.0f);
  Recording r = Record([&](MixerAudio& d) {
    int a = d.Play(clip, {1.0f, 0.0f}, true);
    d.Stop(a);
    EXPECT_FALSE(d.IsPlaying(a));
    int b = d.Play(clip, {1.0f, 0.0f}, false);
    EXPECT_NE(a, b);
    EXPECT_TRUE(d.IsPlaying(b));
    // The old id never names the new voice, even on the same mixer channel.
    d.Stop(a);
    EXPECT_TRUE(d.IsPlaying(b));
  });
  EXPECT_GT(r.Peak(), 4000);
}

TEST_F(DiskAudio, ThirtyTwoVoicesAtOnceAndTheNextIsRefused) {
  auto clip = Tone(1.0f);
  Record(
      [&](MixerAudio& d) {
        for (int i = 0; i < MixerAudio::kChannels; ++i)
          EXPECT_GT(d.Play(clip, {0.02f, 0}, true), 0);
        EXPECT_EQ(d.Play(clip, {0.02f, 0}, true), 0);
      },
      0.05);
}

// A small world: the main camera at the origin looking down +z (its right is +x), and one
// source of the tone placed in it.
struct World {
  // Builds the scene and runs one frame, so that `source` is set by the time the constructor
  // returns. The device is borrowed and must outlive the World; the tests ensure this by making
  // the World inside the Record body.
  explicit World(platform::AudioDevice& device, Vec3 sourceAt) {
    platform::Services services;
    services.prefs = &prefs;
    services.adverts = &adverts;
    services.haptics = &haptics;
    services.system = &system;
    services.audio = &device;
    engine = std::make_unique<platform::Engine>(services);
    // The callback keeps `this` and writes `source` through it, so a World has to stay at the
    // address where it was built.
    engine->scenes().Register(1, "speakers", [this, sourceAt](platform::Scene& s) {
      platform::GameObject* cam = s.CreateGameObject("MainCamera");
      cam->tag = "MainCamera";
      cam->AddComponent<platform::Camera>();
      platform::GameObject* speaker = s.CreateGameObject("speaker");
      speaker->transform()->SetPosition(sourceAt);
      source = speaker->AddComponent<AudioSource>();
      source->clip = Tone(1.0f);
      // Fully positional, so that volume and balance follow from where the source stands relative
      // to the camera.
      source->spatialBlend = 1.0f;
      source->minDistance = 1.0f;
      source->maxDistance = 30.0f;
    });
    engine->scenes().LoadScene(1);
    engine->Frame(1.0f / 60.0f);
  }
  // The engine is given pointers to these four services. They are declared before it, so they are
  // destroyed after it.
  engine::headless::MemoryPrefStore prefs;
  engine::headless::HeadlessAdverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  std::unique_ptr<platform::Engine> engine;
  AudioSource* source = nullptr;
};

TEST_F(DiskAudio, AFarSourceIsQuieterThanANearOne) {
  auto at = [&](Vec3 where) {
    return Record(
        [&](MixerAudio& d) {
          World w(d, where);
          w.source->Play();
          w.engine->Frame(1.0f / 60.0f);
          // While the world and its source last.
          ASSERT_TRUE(AwaitWritten(0.3));
        },
        0);
  };
  Recording nearby = at({0, 0, 2});
  Recording far = at({0, 0, 20});
  Recording beyond = at({0, 0, 40});
  EXPECT_GT(nearby.Peak(), 4000);
  EXPECT_LT(far.Peak(), nearby.Peak() * 0.6);
  EXPECT_GT(far.Peak(), 0);
  EXPECT_EQ(beyond.Peak(), 0);
}

TEST_F(DiskAudio, ASourceToTheRightIsLouderInTheRightEar) {
  Recording r = Record(
      [&](MixerAudio& d) {
        World w(d, {6, 0, 1});
        w.source->Play();
        w.engine->Frame(1.0f / 60.0f);
        ASSERT_TRUE(AwaitWritten(0.3));
      },
      0);
  EXPECT_GT(r.Energy(1), 3.0 * r.Energy(0));
}

// With no driver to consume samples, a voice's time passes through Update instead. The 0.5 s clip
// survives a paused Update of 1.0 s, then ends in an unpaused one of 0.6 s. This test sets the
// variable itself because it does not use the DiskAudio fixture.
TEST(MixerAudio, WithNoOutputDeviceItSaysSoOnceAndPlaysOnSilently) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::Log log;
  {
    MixerAudio device(log);
    EXPECT_TRUE(device.silent());
    auto clip = Tone(0.5f);
    int voice = device.Play(clip, {1.0f, 0.0f}, false);
    EXPECT_GT(voice, 0);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetPaused(true);
    device.Update(1.0f);
    EXPECT_TRUE(device.IsPlaying(voice));  // the pause holds it even with no speaker
    device.SetPaused(false);
    device.Update(0.6f);
    EXPECT_FALSE(device.IsPlaying(voice));
  }
  ::unsetenv("SDL_AUDIODRIVER");
  // A single line for the device's whole life: playing, pausing and updating afterwards must not
  // repeat the message.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].rfind("audio: no output device: ", 0), 0u) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("; running silent"), std::string::npos);
}

// The second constructor argument mutes the device. It behaves like the missing-driver case but
// gives a different reason in the log, so the two can be told apart.
TEST(MixerAudio, MutedItOpensNoDevice) {
  platform::Log log;
  MixerAudio device(log, true);
  EXPECT_TRUE(device.silent());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "audio: muted; running silent");
}

}  // namespace
