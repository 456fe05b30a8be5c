/*
 * Changes only the image's alpha, once per frame, and leaves the rest of its colour alone.
 */
#include "intro/caption_backdrop.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace intro {

void CaptionBackdrop::LateUpdate() {
  auto* image = gameObject()->GetComponent<platform::Image>();
  if (!image || !caption) return;
  image->color.a = caption->text.empty() ? 0.0f : alpha;
}

}  // namespace intro
