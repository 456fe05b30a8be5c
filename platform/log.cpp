/*
 * Hands each new line to the sink before storing it; lookups match whole lines exactly, so part of
 * a line finds nothing.
 */
#include "platform/log.h"

#include <algorithm>

namespace platform {

void Log::Write(std::string line) {
  if (sink_) sink_(line);
  lines_.push_back(std::move(line));
}

bool Log::Contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int Log::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform
