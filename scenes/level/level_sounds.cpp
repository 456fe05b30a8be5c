/*
 * Builds a clip sample by sample: a running phase drives the chosen wave, an envelope tapers both
 * ends, and the result is stored as 16-bit values.
 */
#include "scenes/level/level_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace scenes::level {

std::shared_ptr<const platform::AudioClip> Tone(std::string name, float fromHz, float toHz,
                                                float seconds, Wave wave, float volume) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = std::move(name);
  const int rate = clip->sampleRate;
  const int count = std::max(1, static_cast<int>(seconds * float(rate)));
  clip->samples.resize(static_cast<size_t>(count));
  const float fade = 0.01f * float(rate);
  double phase = 0;
  uint32_t noise = 0x9e3779b9u;  // a fixed seed: the same sound on every run
  for (int i = 0; i < count; ++i) {
    const float t = float(i) / float(count);
    const float hz = fromHz + (toHz - fromHz) * t;
    // Phase counts cycles and is summed at each sample's own pitch, so a glide bends without jumps
    // in the wave.
    phase += double(hz) / double(rate);
    float s = 0;
    switch (wave) {
      case Wave::Sine:
        s = std::sin(float(phase * 2.0 * double(platform::kPi)));
        break;
      case Wave::Square:
        s = std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f;
        break;
      case Wave::Noise:
        noise = noise * 1664525u + 1013904223u;
        s = float(noise >> 8) / float(1u << 23) - 1.0f;
        break;
    }
    // Rises over the first 10 ms and falls over the last, with zero at both end samples; a clip
    // shorter than 20 ms never reaches full level.
    const float envelope = std::min({1.0f, float(i) / fade, float(count - 1 - i) / fade});
    clip->samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::clamp(s * envelope * volume, -1.0f, 1.0f) * 32767.0f);
  }
  return clip;
}

}  // namespace scenes::level
