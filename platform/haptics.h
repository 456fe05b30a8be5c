#pragma once

namespace platform {

enum class HapticType { Selection, Warning };

// Short haptic pulses; a device without haptics does nothing (no fallback vibration).
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticType type) = 0;
};

}  // namespace platform
