#pragma once
#include <string>

namespace platform {

// What the phone's operating system does for the game: open an address or a store deep link,
// show the share sheet.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void Share(const std::string& subject, const std::string& text) = 0;
};

}  // namespace platform
