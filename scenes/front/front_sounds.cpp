#include "scenes/front/front_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "scenes/level/level_sounds.h"

namespace scenes::front {

namespace {

constexpr int kRate = 22050;
constexpr float kBeat = 60.0f / 126.0f;  // a lilting waltz, three beats a bar
constexpr int kBeatsPerBar = 3;

// One period of a sine, read with a 32-bit phase accumulator that wraps by itself (a full turn
// is 2^32): the whole tune takes a couple of million samples, and a table with integer phases
// keeps that to a few milliseconds.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      table_[static_cast<size_t>(i)] = std::sin(2.0f * platform::kPi * float(i) / float(kSize));
  }
  float operator()(uint32_t phase) const {
    const uint32_t i = phase >> kFracBits;
    const float f = float(phase & kFracMask) * (1.0f / float(kFracMask + 1));
    const float a = table_[i];
    return a + (table_[i + 1] - a) * f;
  }
  static uint32_t Step(float hz) { return static_cast<uint32_t>(hz / kRate * 4294967296.0); }

 private:
  static constexpr int kBits = 11;
  static constexpr int kSize = 1 << kBits;
  static constexpr int kFracBits = 32 - kBits;
  static constexpr uint32_t kFracMask = (1u << kFracBits) - 1;
  std::array<float, kSize + 1> table_{};
};

float Hz(int midi) {
  return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

struct Voice {
  float amplitude;
  float harmonics[3];  // weights of the 1st, 2nd and 3rd harmonic
  float attack;        // seconds
  float decay;         // per second, exponential
  float vibratoDepth;  // fraction of the pitch
};

// Adds one note to the mix; it ends inside `length` samples, so the loop point stays silent.
void Note(std::vector<float>& mix, const SineTable& sine, const Voice& v, int midi, float start,
          float seconds) {
  const uint32_t step = SineTable::Step(Hz(midi));
  const uint32_t vibratoStep = SineTable::Step(5.5f);
  const int first = static_cast<int>(start * kRate);
  const int count = static_cast<int>(seconds * kRate);
  const int last = std::min(first + count, static_cast<int>(mix.size()));
  const int attack = std::max(1, static_cast<int>(v.attack * kRate));
  const int release = std::max(1, static_cast<int>(std::min(0.05f, seconds * 0.3f) * kRate));
  // The decay as a running product: one multiply a sample instead of an exponential.
  const float fall = std::exp(-v.decay / kRate);
  float decay = 1.0f;
  uint32_t phase = 0;
  uint32_t wobble = 0;
  const float h1 = v.harmonics[0], h2 = v.harmonics[1], h3 = v.harmonics[2];
  for (int i = first; i < last; ++i) {
    const int n = i - first;
    uint32_t advance = step;
    if (v.vibratoDepth > 0) {
      advance = static_cast<uint32_t>(float(step) * (1.0f + v.vibratoDepth * sine(wobble)));
      wobble += vibratoStep;
    }
    phase += advance;
    float s = h1 * sine(phase);
    if (h2 != 0) s += h2 * sine(phase * 2u);
    if (h3 != 0) s += h3 * sine(phase * 3u);
    float env = decay;
    if (n < attack) env *= float(n) / float(attack);
    const int tail = count - n;
    if (tail < release) env *= float(tail) / float(release);
    decay *= fall;
    mix[static_cast<size_t>(i)] += v.amplitude * env * s;
  }
}

struct Chord {
  int bass;
  int tones[3];
};
const Chord kAm{45, {57, 60, 64}};
const Chord kDm{50, {57, 62, 65}};
const Chord kE{40, {56, 59, 64}};
const Chord kF{41, {57, 60, 65}};
const Chord kC{48, {55, 60, 64}};

// Melody notes of a bar: midi (0 rests) and length in beats.
struct Step {
  int midi;
  int beats;
};
struct Bar {
  const Chord* chord;
  Step melody[3];
};

const Bar kTune[] = {
    {&kAm, {{76, 2}, {72, 1}, {0, 0}}},  {&kAm, {{69, 1}, {72, 1}, {76, 1}}},
    {&kDm, {{77, 2}, {74, 1}, {0, 0}}},  {&kAm, {{76, 3}, {0, 0}, {0, 0}}},
    {&kE, {{71, 1}, {68, 1}, {71, 1}}},  {&kE, {{74, 2}, {71, 1}, {0, 0}}},
    {&kAm, {{72, 1}, {71, 1}, {69, 1}}}, {&kE, {{68, 2}, {64, 1}, {0, 0}}},
    {&kF, {{72, 1}, {77, 1}, {81, 1}}},  {&kC, {{79, 2}, {76, 1}, {0, 0}}},
    {&kDm, {{77, 1}, {74, 1}, {69, 1}}}, {&kAm, {{72, 2}, {76, 1}, {0, 0}}},
    {&kDm, {{74, 1}, {77, 1}, {74, 1}}}, {&kE, {{71, 2}, {68, 1}, {0, 0}}},
    {&kAm, {{69, 1}, {72, 1}, {76, 1}}}, {&kE, {{80, 2}, {76, 1}, {0, 0}}},
    {&kF, {{77, 1}, {76, 1}, {74, 1}}},  {&kDm, {{72, 1}, {74, 1}, {77, 1}}},
    {&kE, {{76, 1}, {74, 1}, {71, 1}}},  {&kAm, {{69, 2}, {0, 1}, {0, 0}}},
};

// A steam organ's pipe: bright, a slow wobble, held.
constexpr Voice kCalliope{0.2f, {1.0f, 0.45f, 0.2f}, 0.02f, 0.6f, 0.006f};
// The "oom" on the first beat and the "pah pah" after it.
constexpr Voice kBass{0.3f, {1.0f, 0.3f, 0.0f}, 0.008f, 4.0f, 0.0f};
constexpr Voice kPah{0.06f, {1.0f, 0.0f, 0.2f}, 0.005f, 9.0f, 0.0f};
// A music box an octave above the tune, far back: the fair heard from across the field.
constexpr Voice kTwinkle{0.05f, {1.0f, 0.0f, 0.0f}, 0.002f, 5.0f, 0.0f};

}  // namespace

std::shared_ptr<const platform::AudioClip> SynthesiseMenuMusic() {
  static const SineTable sine;
  const int bars = static_cast<int>(std::size(kTune));
  const float barSeconds = kBeat * kBeatsPerBar;
  std::vector<float> mix(static_cast<size_t>(std::lround(bars * barSeconds * kRate)), 0.0f);
  for (int b = 0; b < bars; ++b) {
    const Bar& bar = kTune[b];
    const float t0 = float(b) * barSeconds;
    Note(mix, sine, kBass, bar.chord->bass, t0, kBeat * 0.95f);
    for (int beat = 1; beat < kBeatsPerBar; ++beat)
      for (int tone : bar.chord->tones)
        Note(mix, sine, kPah, tone, t0 + kBeat * float(beat), kBeat * 0.6f);
    float at = t0;
    for (const Step& s : bar.melody) {
      if (s.beats == 0) break;
      const float length = kBeat * float(s.beats);
      if (s.midi > 0) {
        Note(mix, sine, kCalliope, s.midi, at, length * 0.92f);
        if (b % 2 == 1) Note(mix, sine, kTwinkle, s.midi + 12, at + kBeat * 0.5f, kBeat * 0.4f);
      }
      at += length;
    }
  }
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = "Bg_Music";
  clip->sampleRate = kRate;
  clip->samples.resize(mix.size());
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0 ? 0.8f / peak : 0.0f;
  for (size_t i = 0; i < mix.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(mix[i] * gain * 32767.0f);
  return clip;
}

std::shared_ptr<const platform::AudioClip> MenuMusic() {
  static const std::shared_ptr<const platform::AudioClip> music = SynthesiseMenuMusic();
  return music;
}

std::vector<std::shared_ptr<const platform::AudioClip>> Clicks() {
  using level::Tone;
  using level::Wave;
  static const std::vector<std::shared_ptr<const platform::AudioClip>> clicks = {
      Tone("menu_click_1", 1500, 1100, 0.045f, Wave::Sine, 0.55f),
      Tone("menu_click_2", 900, 700, 0.06f, Wave::Square, 0.25f),
      Tone("menu_click_3", 2300, 1900, 0.035f, Wave::Sine, 0.5f),
      Tone("menu_click_4", 650, 420, 0.07f, Wave::Sine, 0.6f),
  };
  return clicks;
}

}  // namespace scenes::front
