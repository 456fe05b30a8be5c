/*
 * Synthesises the movement sounds from one recipe. Thud mixes a gliding sine with smoothed noise,
 * shapes the result with a decaying envelope and stores it as 16-bit samples; the public functions
 * differ only in the numbers they pass it. Each call builds a new clip.
 */
#include "scenes/audio_clips.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace scenes::audio {

namespace {

constexpr int kRate = 22050;

// A tiny linear congruential generator: the clips must not depend on the engine's random draw.
struct Noise {
  uint32_t state;
  float Next() {
    // Unsigned arithmetic wraps by definition, which gives the generator its modulus of 2^32.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result runs from -1 up to just under 1.
    return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
  }
};

int16_t ToSample(float v) {
  // Clamped first, because converting a float outside the int16_t range is undefined.
  v = platform::mathf::Clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(v * 32767.0f);
}

// A decaying sine under low-passed noise: the body of every thud and whoosh here.
std::shared_ptr<const platform::AudioClip> Thud(std::string name, float seconds, float startHz,
                                                float endHz, float decay, float noiseMix,
                                                float smoothing, uint32_t seed) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kRate;
  // A length of 0.2 seconds gives 4410 samples.
  const int n = static_cast<int>(seconds * kRate);
  clip->samples.resize(static_cast<size_t>(n));
  Noise noise{seed};
  float phase = 0;
  float filtered = 0;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float u = float(i) / float(n);
    float hz = startHz + (endHz - startHz) * u;
    // The phase is summed step by step because the pitch glides; multiplying the current pitch by
    // the time would bend the sweep.
    phase += 2.0f * platform::kPi * hz / kRate;
    filtered += (noise.Next() - filtered) * smoothing;
    // A 4 ms rise, about 88 samples, lets the clip start from silence without a click.
    float attack = std::min(1.0f, t / 0.004f);
    float envelope = attack * std::exp(-decay * t);
    float v = (std::sin(phase) * (1.0f - noiseMix) + filtered * noiseMix) * envelope;
    clip->samples[static_cast<size_t>(i)] = ToSample(v * 0.8f);
  }
  return clip;
}

}  // namespace

std::shared_ptr<const platform::AudioClip> Footstep(int variant) {
  // Variant 3 gives 1.24, so its sweep starts at 173.6 Hz instead of 140.
  float shift = 1.0f + 0.08f * float(variant);
  return Thud("footstep_" + std::to_string(variant + 1), 0.12f, 140.0f * shift, 70.0f * shift,
              38.0f, 0.65f, 0.25f, 0x51ed0u + uint32_t(variant) * 7919u);
}

std::vector<std::shared_ptr<const platform::AudioClip>> Footsteps() {
  std::vector<std::shared_ptr<const platform::AudioClip>> clips;
  for (int i = 0; i < 4; ++i) clips.push_back(Footstep(i));
  return clips;
}

std::shared_ptr<const platform::AudioClip> Jump() {
  return Thud("jump", 0.22f, 180.0f, 420.0f, 14.0f, 0.55f, 0.5f, 0x1a2b3cu);
}

std::shared_ptr<const platform::AudioClip> Land() {
  return Thud("land", 0.2f, 110.0f, 45.0f, 22.0f, 0.7f, 0.15f, 0x4d5e6fu);
}

}  // namespace scenes::audio
