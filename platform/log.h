#pragma once
// The engine log: diagnostic lines that never reach the player. Tests read them; the app prints
// them as they come.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log {
 public:
  void Write(std::string line);
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& line) const;
  int Count(const std::string& line) const;
  void Clear() { lines_.clear(); }
  // Called with every new line (the app prints them); empty by default.
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace platform
