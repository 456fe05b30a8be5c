#include "frontend/click_feedback.h"

#include "platform/engine.h"
#include "platform/haptics.h"

namespace frontend {

void ClickFeedback(platform::Engine& engine, platform::AudioSource* clic, const ClipList& clics) {
  engine.haptics().Play(platform::HapticType::Selection);
  if (clics.empty()) return;
  const int drawn = engine.random().Range(0, static_cast<int>(clics.size()));
  // One-shot: a quick second tap layers over the first click instead of cutting it.
  if (clic) clic->PlayOneShot(clics[static_cast<size_t>(drawn)]);
}

}  // namespace frontend
