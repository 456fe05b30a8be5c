/*
 * Drives the image's alpha from the time added up since the last enable, so enabling it again
 * restarts the fade.
 */
#include "intro/fade_in.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace intro {

void FadeIn::OnEnable() {
  elapsed_ = 0;
  if (auto* image = gameObject()->GetComponent<platform::Image>()) image->color.a = 0;
}

void FadeIn::Update() {
  auto* image = gameObject()->GetComponent<platform::Image>();
  if (!image) return;
  elapsed_ += engine().time().deltaTime();
  // A zero or negative duration gives full alpha at the first update.
  const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  image->color.a = targetAlpha * t;
}

}  // namespace intro
