#include "scenes/gen/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace scenes::gen {

namespace {
constexpr float kTau = 2.0f * platform::kPi;

struct NoiseSource {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
};

float Shape(Wave wave, double phase) {
  const float p = float(phase - std::floor(phase));
  switch (wave) {
    case Wave::Sine:
      return std::sin(p * kTau);
    case Wave::Square:
      return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw:
      return (2.0f * p - 1.0f) * 0.8f;
    case Wave::Triangle:
      return 4.0f * std::fabs(p - 0.5f) - 1.0f;
  }
  return 0;
}
}  // namespace

Synth::Synth(float seconds) : buffer_(static_cast<size_t>(std::max(1, Index(seconds))), 0.0f) {}

float Synth::Level(const Envelope& env, float t, float seconds) {
  float level = env.attack > 0 ? std::min(1.0f, t / env.attack) : 1.0f;
  if (env.decay > 0) level *= std::exp(-env.decay * std::max(0.0f, t - env.attack));
  const float left = seconds - t;
  if (env.release > 0 && left < env.release) level *= std::max(0.0f, left / env.release);
  return level;
}

void Synth::Tone(float start, float seconds, float fromHz, float toHz, Wave wave, float amp,
                 Envelope env, float vibratoHz, float vibratoDepth) {
  const int first = Index(start);
  const int count = Index(seconds);
  const int size = static_cast<int>(buffer_.size());
  double phase = 0;
  const float ratio = toHz / std::max(fromHz, 1.0f);
  for (int i = 0; i < count && first + i < size; ++i) {
    const float t = float(i) / float(kRate);
    const float u = float(i) / float(std::max(count, 1));
    float hz = fromHz * std::pow(ratio, u);
    if (vibratoHz > 0) hz *= 1.0f + vibratoDepth * std::sin(kTau * vibratoHz * t);
    phase += double(hz) / double(kRate);
    if (first + i >= 0) At(first + i) += Shape(wave, phase) * amp * Level(env, t, seconds);
  }
}

void Synth::Noise(float start, float seconds, float amp, float cutoffHz, Envelope env, float highHz,
                  uint32_t seed) {
  const int first = Index(start);
  const int count = Index(seconds);
  const int size = static_cast<int>(buffer_.size());
  NoiseSource noise{seed * 2654435761u + 12345u};
  const float a = 1.0f - std::exp(-kTau * cutoffHz / float(kRate));
  const float h = highHz > 0 ? 1.0f - std::exp(-kTau * highHz / float(kRate)) : 0.0f;
  float low = 0, floor = 0;
  for (int i = 0; i < count && first + i < size; ++i) {
    low += (noise.Next() - low) * a;
    floor += (low - floor) * h;
    const float t = float(i) / float(kRate);
    if (first + i >= 0) At(first + i) += (low - floor) * amp * Level(env, t, seconds);
  }
}

void Synth::Organ(float start, float seconds, float hz, float amp) {
  const Envelope env{0.03f, 0.0f, 0.08f};
  // Harmonics of a reedy stop, each with its own level.
  const float harmonics[][2] = {{1, 1.0f}, {2, 0.5f}, {3, 0.3f}, {4, 0.18f}, {6, 0.08f}};
  for (const auto& h : harmonics)
    Tone(start, seconds, hz * h[0], hz * h[0], Wave::Sine, amp * h[1], env, 5.5f, 0.004f);
}

void Synth::Strike(float start, float hz, float amp, float decay) {
  const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.55f}, {5.4f, 0.3f}, {8.93f, 0.15f}};
  const float seconds = std::min(3.0f, 6.0f / std::max(decay, 0.5f));
  for (const auto& p : partials)
    Tone(start, seconds, hz * p[0], hz * p[0], Wave::Sine, amp * p[1],
         {0.001f, decay * (0.6f + p[0] * 0.25f), 0.01f});
  Noise(start, 0.02f, amp * 0.4f, 6000, {0.0005f, 120, 0.005f}, 1500, uint32_t(hz));
}

void Synth::Knock(float start, float hz, float amp) {
  Tone(start, 0.18f, hz * 1.6f, hz, Wave::Sine, amp, {0.001f, 28, 0.01f});
  Noise(start, 0.05f, amp * 0.6f, 2500, {0.0005f, 70, 0.01f}, 300, uint32_t(hz) + 7u);
}

void Synth::Swell(float rateHz, float depth, float phase) {
  for (size_t i = 0; i < buffer_.size(); ++i) {
    const float t = float(i) / float(kRate);
    const float s = (std::sin(kTau * (rateHz * t + phase)) + 1.0f) * 0.5f;
    buffer_[i] *= 1.0f - depth * (1.0f - s);
  }
}

namespace {
std::shared_ptr<const platform::AudioClip> ToClip(std::string name, const std::vector<float>& v,
                                                  size_t count, float peak) {
  float loudest = 0;
  for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::fabs(v[i]));
  const float gain = loudest > 1e-6f ? peak / loudest : 0.0f;
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = Synth::kRate;
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i)
    clip->samples[i] = static_cast<int16_t>(std::clamp(v[i] * gain, -1.0f, 1.0f) * 32767.0f);
  return clip;
}
}  // namespace

std::shared_ptr<const platform::AudioClip> Synth::Finish(std::string name, float peak) const {
  return ToClip(std::move(name), buffer_, buffer_.size(), peak);
}

std::shared_ptr<const platform::AudioClip> Synth::FinishLoop(std::string name, float peak,
                                                             float crossfade) const {
  const size_t fade = std::min(buffer_.size() / 2, static_cast<size_t>(crossfade * kRate));
  const size_t count = buffer_.size() - fade;
  std::vector<float> v(buffer_.begin(), buffer_.begin() + static_cast<long>(count));
  for (size_t i = 0; i < fade; ++i) {
    const float w = float(i) / float(std::max<size_t>(fade, 1));
    v[i] = v[i] * w + buffer_[count + i] * (1.0f - w);
  }
  return ToClip(std::move(name), v, count, peak);
}

float Peak(const platform::AudioClip& clip) {
  int loudest = 0;
  for (int16_t s : clip.samples) loudest = std::max(loudest, std::abs(int(s)));
  return float(loudest) / 32767.0f;
}

}  // namespace scenes::gen
