#include "scenes/carnival/night_mood.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"

namespace scenes::carnival {

namespace {
platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

// The fog is a haze a little paler than the unlit ground and the same as the sky's horizon, so
// the far end of a room melts into the night instead of just going black; the ambient is low
// enough that the lamps' pools stand out from the dark between them.
Mood CalmNight() {
  return {{0.07f, 0.065f, 0.1f, 1},   {0.065f, 0.06f, 0.105f, 1}, {0.01f, 0.012f, 0.05f, 1},
          {0.065f, 0.06f, 0.105f, 1}, {0.55f, 0.62f, 0.85f, 1},   0.035f};
}

// Once Dozara is out the haze turns colder and closes in: a room's far end is lost sooner.
Mood DozaraNight() {
  return {{0.045f, 0.055f, 0.09f, 1}, {0.045f, 0.06f, 0.085f, 1}, {0.0f, 0.01f, 0.03f, 1},
          {0.045f, 0.06f, 0.085f, 1}, {0.35f, 0.5f, 0.75f, 1},    0.06f};
}

Mood Blend(const Mood& a, const Mood& b, float t) {
  return {Mix(a.ambient, b.ambient, t), Mix(a.fogColor, b.fogColor, t),
          Mix(a.skyTop, b.skyTop, t),   Mix(a.skyHorizon, b.skyHorizon, t),
          Mix(a.moon, b.moon, t),       a.fogDensity + (b.fogDensity - a.fogDensity) * t};
}

void ApplyMood(platform::RenderSettings& s, const Mood& m) {
  s.ambient = m.ambient;
  s.fogColor = m.fogColor;
  s.fogDensity = m.fogDensity;
  s.skyTop = m.skyTop;
  s.skyHorizon = m.skyHorizon;
}

void NightMood::OnEnable() {
  elapsed_ = 0;
  if (sting) sting->Play();
}

void NightMood::Update() {
  elapsed_ += engine().time().deltaTime();
  // A zero or negative duration goes straight to the final mood instead of dividing by zero.
  const float t = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
  // Smoothstep eases both ends: a quarter of the way through, 0.0625 * 2.5 gives about 0.156 of
  // the change.
  const Mood m = Blend(CalmNight(), DozaraNight(), t * t * (3 - 2 * t));
  if (settings) ApplyMood(*settings, m);
  if (moon) moon->color = m.moon;
  // Once turned, the night stays as it is: nothing more to do each frame.
  if (t >= 1.0f) SetEnabled(false);
}

}  // namespace scenes::carnival
