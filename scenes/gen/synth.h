#pragma once
// A small synthesiser for the game's sounds: tones, filtered noise, organ pipes and struck
// metal laid on a timeline, then normalised to a chosen peak. Everything is deterministic (fixed
// seeds), so the same clip comes out on every run and tests can measure it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace scenes::gen {

enum class Wave { Sine, Square, Saw, Triangle };

// Attack up to full level, then an exponential fall of `decay` per second (0 holds), and a
// short release at the end of the note.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float release = 0.02f;
};

class Synth {
 public:
  static constexpr int kRate = 22050;
  explicit Synth(float seconds);

  // A note gliding (exponentially) from `fromHz` to `toHz`; `vibratoHz`/`vibratoDepth` wobble
  // the pitch (depth as a fraction of it).
  void Tone(float start, float seconds, float fromHz, float toHz, Wave wave, float amp,
            Envelope env = {}, float vibratoHz = 0, float vibratoDepth = 0);
  // Noise through a one-pole low-pass at `cutoffHz` (and a high-pass at `highHz` when > 0).
  void Noise(float start, float seconds, float amp, float cutoffHz, Envelope env = {},
             float highHz = 0, uint32_t seed = 1);
  // A pipe organ note: a few harmonics with a slow tremolo.
  void Organ(float start, float seconds, float hz, float amp);
  // Struck metal: inharmonic partials that ring and die away.
  void Strike(float start, float hz, float amp, float decay);
  // Wood knock: a short low thump with a click of noise.
  void Knock(float start, float hz, float amp);

  // Slowly swells the whole clip's level: gain = 1 - depth * (1 - (sin(2 pi rate t) + 1) / 2).
  void Swell(float rateHz, float depth, float phase = 0);

  // The clip, scaled so its loudest sample reaches `peak` (0..1).
  std::shared_ptr<const platform::AudioClip> Finish(std::string name, float peak) const;
  // Like Finish, for a clip that loops: its last `crossfade` seconds are blended into its start
  // and cut off, so the seam does not click.
  std::shared_ptr<const platform::AudioClip> FinishLoop(std::string name, float peak,
                                                        float crossfade) const;

 private:
  float& At(int i) { return buffer_[static_cast<size_t>(i)]; }
  int Index(float t) const { return static_cast<int>(t * float(kRate)); }
  std::vector<float> buffer_;
};

// The loudest sample of a clip, 0..1.
float Peak(const platform::AudioClip& clip);

}  // namespace scenes::gen
