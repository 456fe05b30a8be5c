/*
 * Steps a veil's alpha by frame time, first towards clear and, once the trigger "go" is consumed,
 * towards black for good. A notice uses the same trigger to start a countdown that hides it again.
 */
#include "frontend/screen_fade.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace frontend {

void ScreenFade::Awake() {
  // A screen opens out of the dark the previous one faded into.
  SetAlpha(fadeInSeconds > 0 ? 1.0f : 0.0f);
}

void ScreenFade::Update() {
  if (animator && animator->ConsumeTrigger("go")) fadingOut_ = true;
  const float dt = engine().time().deltaTime();
  if (fadingOut_) {
    // With the default 0.5 s, a frame of 0.1 s adds 0.2; a duration of zero jumps to the end
    // instead of dividing by it.
    SetAlpha(fadeOutSeconds > 0 ? alpha_ + dt / fadeOutSeconds : 1.0f);
  } else if (alpha_ > 0) {
    SetAlpha(fadeInSeconds > 0 ? alpha_ - dt / fadeInSeconds : 0.0f);
  }
}

void ScreenFade::SetAlpha(float a) {
  alpha_ = platform::mathf::Clamp01(a);
  if (image) image->color.a = alpha_;
}

void NoticeFlash::Update() {
  if (animator && animator->ConsumeTrigger("go")) {
    left_ = seconds;
    if (notice) notice->SetActive(true);
  }
  if (left_ <= 0) return;
  // Unscaled time, so the notice still goes away while game time is stopped.
  left_ -= engine().time().unscaledDeltaTime();
  if (left_ <= 0 && notice) notice->SetActive(false);
}

}  // namespace frontend
