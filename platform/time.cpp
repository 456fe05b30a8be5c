/*
 * Treats a negative frame as zero and caps only the scaled delta: at timeScale 0.5, a 0.5 s stall
 * adds about 0.167 s to time_ and 0.5 s to unscaledTime_.
 */
#include "platform/time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(float realDelta) {
  unscaledDeltaTime_ = std::max(0.0f, realDelta);
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * std::max(0.0f, timeScale);
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;
}

}  // namespace platform
