/*
 * Parameters are created by their first write, and reading a name that was never written gives 0
 * or false without adding it.
 */
#include "platform/animator.h"

namespace platform {

void Animator::SetFloat(const std::string& name, float v) {
  floats_[name] = v;
  ++writes_;
}

void Animator::SetBool(const std::string& name, bool v) {
  bools_[name] = v;
  ++writes_;
}

void Animator::SetTrigger(const std::string& name) {
  // Firing twice before a consume leaves one pending trigger but a count of 2, since only the
  // count adds up.
  pendingTriggers_[name] = 1;
  ++triggerCounts_[name];
  ++writes_;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

}  // namespace platform
