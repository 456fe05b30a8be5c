#pragma once
// The mood of the night: how the sky, the fog, the ambient light and the moon look while the
// carnival is merely dark, and how they turn colder once `Dozara` is out. The change is played by
// a component on a child of `Dozara`, so it runs the moment the chaser's object becomes active
// and costs nothing before.
#include "platform/component.h"
#include "platform/render.h"

namespace platform {
class AudioSource;
class Light;
}  // namespace platform

namespace scenes::carnival {

struct Mood {
  platform::Color ambient, fogColor, skyTop, skyHorizon, moon;
  float fogDensity;
};

Mood CalmNight();
Mood DozaraNight();
Mood Blend(const Mood& a, const Mood& b, float t);
void ApplyMood(platform::RenderSettings& settings, const Mood& mood);

class NightMood : public platform::Behaviour<NightMood> {
 public:
  platform::RenderSettings* settings = nullptr;
  platform::Light* moon = nullptr;
  platform::AudioSource* sting = nullptr;  // played once as the chaser comes out
  float seconds = 3.0f;                    // how long the night takes to turn

  void OnEnable() override;
  void Update() override;
  bool done() const { return elapsed_ >= seconds; }

 private:
  float elapsed_ = 0;
};

}  // namespace scenes::carnival
