#pragma once
// Fades its image from clear to its full alpha over `duration` seconds of game time once its
// object becomes active, so the intro's last panel darkens the view instead of cutting to black.
#include "platform/component.h"

namespace intro {

class FadeIn : public platform::Behaviour<FadeIn> {
 public:
  float duration = 1.5f;
  float targetAlpha = 1.0f;

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace intro
