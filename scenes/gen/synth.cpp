/*
 * Mixes sounds as float samples into one buffer, then turns that buffer into a 16-bit clip. Tone,
 * Noise and Organ add to what is already there, with levels from an EnvelopeWalk; Strike and Knock
 * are recipes of Tone and Noise calls. Swell rescales the buffer as it stands, so it belongs after
 * the notes it should affect. Finish and FinishLoop leave the buffer unchanged and go through
 * ToClip, which normalises, so amplitudes set the balance between layers rather than the final
 * loudness.
 */
#include "scenes/gen/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace scenes::gen {

namespace {
constexpr double kInvRate = 1.0 / double(Synth::kRate);

// A linear congruential generator, wrapping at 32 bits. Dropping the low 8 bits, the least random
// ones, leaves 24, which map to -1 up to just under 1.
struct NoiseSource {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
};

// One turn of a sine in a table: the synthesiser makes millions of samples at start-up, and a
// look-up with interpolation is several times cheaper than std::sin and as clean to the ear.
constexpr int kTable = 4096;
// The extra entry closes the turn, so interpolation can read v[i + 1] at i = 4095 without
// wrapping.
struct SineTable {
  float v[kTable + 1];
  SineTable() {
    for (int i = 0; i <= kTable; ++i) v[i] = std::sin(platform::kTau * float(i) / float(kTable));
  }
};
const SineTable kSine;

// The fraction of a turn; phases here only ever grow from zero.
inline double Turn(double phase) {
  return phase - double(static_cast<long long>(phase));
}

// Needs phase >= 0, or the index falls below the table. Example: phase 2.25 leaves 0.25 of a turn,
// so p = 1024 and f = 0, the table's peak.
inline float Sine(double phase) {
  const double p = Turn(phase) * kTable;
  const int i = static_cast<int>(p);
  const float f = float(p - double(i));
  return kSine.v[i] + (kSine.v[i + 1] - kSine.v[i]) * f;
}

// Square and saw peak at 0.7 and 0.8, below a sine of the same amp. The triangle starts its turn
// at +1 and reaches -1 halfway.
float Shape(Wave wave, double phase) {
  const float p = float(Turn(phase));
  switch (wave) {
    case Wave::Sine:
      return Sine(phase);
    case Wave::Square:
      return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw:
      return (2.0f * p - 1.0f) * 0.8f;
    case Wave::Triangle:
      return 4.0f * std::fabs(p - 0.5f) - 1.0f;
  }
  return 0;
}

// A sine that turns at a steady rate, sample by sample: two multiplications, no table.
struct Phasor {
  explicit Phasor(double hz, double startTurn = 0)
      : cr(std::cos(double(platform::kTau) * hz * kInvRate)),
        sr(std::sin(double(platform::kTau) * hz * kInvRate)),
        c(std::cos(double(platform::kTau) * startTurn)),
        s(std::sin(double(platform::kTau) * startTurn)) {}
  float Next() {
    // The new cosine waits in nc because the next line still needs the old c.
    const double nc = c * cr - s * sr;
    s = s * cr + c * sr;
    c = nc;
    return float(s);
  }
  double cr, sr, c, s;
};

// An envelope walked sample by sample: the decay is one multiplication a sample.
struct EnvelopeWalk {
  // The attack lasts at least one sample, so rise stays finite. A decay of 0 gives fall = 1, which
  // holds the level and keeps Silent() false.
  EnvelopeWalk(const Envelope& e, int samples)
      : attack(std::max(1, static_cast<int>(e.attack * float(Synth::kRate)))),
        release(static_cast<int>(e.release * float(Synth::kRate))),
        count(samples),
        fall(e.decay > 0 ? std::exp(-e.decay / float(Synth::kRate)) : 1.0f),
        rise(1.0f / float(attack)),
        close(release > 0 ? 1.0f / float(release) : 0.0f) {}
  // The level of sample i (called for i = 0, 1, 2, ...).
  float Next(int i) {
    // The fall begins after the attack and advances on every call, so skipping or repeating an i
    // would shift the curve. The release multiplies on top: with 220 release samples, the last one
    // has left = 1 and is scaled by 1/220.
    float level = i < attack ? float(i) * rise : (decayed *= fall);
    const int left = count - i;
    if (left < release) level *= float(left) * close;
    return level;
  }
  // Past the attack and so far down that the rest cannot be heard.
  bool Silent() const { return decayed < 1e-3f; }
  int attack, release, count;
  float fall, rise, close;
  float decayed = 1.0f;
};

}  // namespace

Synth::Synth(float seconds) : buffer_(static_cast<size_t>(std::max(1, Index(seconds))), 0.0f) {}

// A note may hang over either end of the buffer. Samples before 0 are computed but not written, so
// pitch and envelope keep their timing.
void Synth::Tone(float start, float seconds, float fromHz, float toHz, Wave wave, float amp,
                 Envelope env, float vibratoHz, float vibratoDepth) {
  const int first = Index(start);
  const int count = Index(seconds);
  const int size = static_cast<int>(buffer_.size());
  double phase = 0;
  Phasor wobble(vibratoHz > 0 ? vibratoHz : 1.0f);
  // The glide is exponential: the same ratio from one sample to the next.
  const double step =
      std::pow(double(toHz) / double(std::max(fromHz, 1.0f)), 1.0 / std::max(count, 1));
  // Gliding from 100 to 200 Hz over 2205 samples (0.1 s) multiplies hz by 2^(1/2205), about
  // 1.000314, each time.
  double hz = fromHz;
  EnvelopeWalk walk(env, count);
  if (wave == Wave::Sine && fromHz == toHz && vibratoHz <= 0) {
    // A steady sine (every partial of struck metal): a turning phasor, two multiplications a
    // sample and no table.
    Phasor sine(fromHz);
    for (int i = 0; i < count && first + i < size; ++i) {
      const float level = walk.Next(i);
      if (walk.Silent()) break;
      const float v = sine.Next();
      if (first + i >= 0) At(first + i) += v * amp * level;
    }
    return;
  }
  for (int i = 0; i < count && first + i < size; ++i) {
    const float level = walk.Next(i);
    if (walk.Silent()) break;
    // Vibrato bends this copy, so hz keeps to the glide. Summing phase, rather than multiplying hz
    // by time, avoids jumps in the wave as the pitch changes.
    double now = hz;
    if (vibratoHz > 0) {
      now *= 1.0 + double(vibratoDepth * wobble.Next());
    }
    phase += now * kInvRate;
    hz *= step;
    if (first + i >= 0) At(first + i) += Shape(wave, phase) * amp * level;
  }
}

void Synth::Noise(float start, float seconds, float amp, float cutoffHz, Envelope env, float highHz,
                  uint32_t seed) {
  const int first = Index(start);
  const int count = Index(seconds);
  const int size = static_cast<int>(buffer_.size());
  NoiseSource noise{seed * 2654435761u + 12345u};
  // The share of the gap to the input that the filter closes per sample: a cutoff of 6000 Hz gives
  // 1 - e^-1.71, about 0.82.
  const float a = 1.0f - std::exp(-platform::kTau * cutoffHz / float(kRate));
  const float h = highHz > 0 ? 1.0f - std::exp(-platform::kTau * highHz / float(kRate)) : 0.0f;
  float low = 0, floor = 0;
  EnvelopeWalk walk(env, count);
  for (int i = 0; i < count && first + i < size; ++i) {
    low += (noise.Next() - low) * a;
    // floor is a second low-pass that follows low; subtracting it removes what lies below highHz.
    // With h = 0 it stays 0 and removes nothing.
    floor += (low - floor) * h;
    const float level = walk.Next(i);
    if (walk.Silent()) break;
    if (first + i >= 0) At(first + i) += (low - floor) * amp * level;
  }
}

namespace {
// One cycle of the organ's stop: its harmonics summed once into a table.
struct OrganTable {
  float v[kTable + 1];
  OrganTable() {
    // Harmonics 1 to 6, without the fifth. The levels add up to 2.06, so a note can exceed amp
    // before ToClip scales it.
    constexpr float kLevels[] = {1.0f, 0.5f, 0.3f, 0.18f, 0.0f, 0.08f};
    for (int i = 0; i <= kTable; ++i) {
      v[i] = 0;
      for (int h = 0; h < 6; ++h)
        v[i] += kLevels[h] * std::sin(platform::kTau * float(h + 1) * float(i) / float(kTable));
    }
  }
};
const OrganTable kOrgan;
}  // namespace

void Synth::Organ(float start, float seconds, float hz, float amp) {
  // A reedy stop with a slow tremolo.
  const int first = Index(start);
  const int count = Index(seconds);
  const int size = static_cast<int>(buffer_.size());
  // With no decay the walk never falls silent, so the loop needs no early break.
  EnvelopeWalk walk({0.03f, 0.0f, 0.08f}, count);
  double phase = 0;
  Phasor wobble(5.5);
  for (int i = 0; i < count && first + i < size; ++i) {
    const float level = walk.Next(i);
    // The wobble acts on pitch, by 0.4 %: 440 Hz swings between about 438.2 and 441.8.
    phase += double(hz) * (1.0 + 0.004 * double(wobble.Next())) * kInvRate;
    const double p = Turn(phase) * kTable;
    const int k = static_cast<int>(p);
    const float v = kOrgan.v[k] + (kOrgan.v[k + 1] - kOrgan.v[k]) * float(p - double(k));
    if (first + i >= 0) At(first + i) += v * amp * level;
  }
}

// Higher partials fade faster: decay 5 gives falls of 4.25, 6.45 and 9.75 per second over a 1 s
// note. The floor of 0.5 avoids dividing by zero when decay is 0.
void Synth::Strike(float start, float hz, float amp, float decay) {
  const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.5f}, {5.4f, 0.25f}};
  const float seconds = std::min(3.0f, 5.0f / std::max(decay, 0.5f));
  for (const auto& p : partials)
    Tone(start, seconds, hz * p[0], hz * p[0], Wave::Sine, amp * p[1],
         {0.001f, decay * (0.6f + p[0] * 0.25f), 0.01f});
  Noise(start, 0.02f, amp * 0.4f, 6000, {0.0005f, 120, 0.005f}, 1500, uint32_t(hz));
}

void Synth::Knock(float start, float hz, float amp) {
  Tone(start, 0.18f, hz * 1.6f, hz, Wave::Sine, amp, {0.001f, 28, 0.01f});
  Noise(start, 0.05f, amp * 0.6f, 2500, {0.0005f, 70, 0.01f}, 300, uint32_t(hz) + 7u);
}

// phase is in turns, so 0.25 starts near full level. A depth of 0.4 moves the gain between 0.6 and
// 1.
void Synth::Swell(float rateHz, float depth, float phase) {
  Phasor turn(rateHz, phase);
  for (float& v : buffer_) {
    const float s = (turn.Next() + 1.0f) * 0.5f;
    v *= 1.0f - depth * (1.0f - s);
  }
}

namespace {
std::shared_ptr<const platform::AudioClip> ToClip(std::string name, const std::vector<float>& v,
                                                  size_t count, float peak) {
  float loudest = 0;
  for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::fabs(v[i]));
  // Near silence gets gain 0 rather than a division by almost nothing. The clamp below keeps the
  // int16 conversion in range if peak exceeds 1.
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
  // Capping the fade at half the buffer keeps the cut tail clear of the start it is blended into.
  const size_t fade = std::min(buffer_.size() / 2, static_cast<size_t>(crossfade * kRate));
  const size_t count = buffer_.size() - fade;
  std::vector<float> v(buffer_.begin(), buffer_.begin() + static_cast<long>(count));
  for (size_t i = 0; i < fade; ++i) {
    const float w = float(i) / float(std::max<size_t>(fade, 1));
    // At i = 0 the tail has full weight, and it directly follows the loop's last sample. For 2 s
    // with a 0.5 s crossfade, fade is 11025 and count 33075, so v[0] is buffer_[33075] and the
    // loop ends on buffer_[33074].
    v[i] = v[i] * w + buffer_[count + i] * (1.0f - w);
  }
  return ToClip(std::move(name), v, count, peak);
}

// Widening to int leaves room for 32768, the magnitude of the lowest sample. A clip without
// samples gives 0.
float Peak(const platform::AudioClip& clip) {
  int loudest = 0;
  for (int16_t s : clip.samples) loudest = std::max(loudest, std::abs(int(s)));
  return float(loudest) / 32767.0f;
}

}  // namespace scenes::gen
