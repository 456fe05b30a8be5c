#pragma once
// Animators hold named float, bool and trigger parameters. Procedural animations read them (the
// renderer's walk cycles, fades and door shakes); tests read what the game set.
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {

class Animator : public Behaviour<Animator> {
 public:
  void SetFloat(const std::string& name, float v);
  void SetBool(const std::string& name, bool v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name) { pendingTriggers_.erase(name); }

  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  // A trigger stays set until an animation consumes it.
  bool IsTriggerSet(const std::string& name) const { return pendingTriggers_.count(name) != 0; }
  bool ConsumeTrigger(const std::string& name) { return pendingTriggers_.erase(name) != 0; }
  // How often a trigger was fired, and how often a parameter was written: what tests assert.
  int TriggerCount(const std::string& name) const;
  int WriteCount() const { return writes_; }
  bool HasParameter(const std::string& name) const {
    return floats_.count(name) || bools_.count(name);
  }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> pendingTriggers_;
  std::map<std::string, int> triggerCounts_;
  int writes_ = 0;
};

}  // namespace platform
