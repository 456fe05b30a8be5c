/*
 * Joins a store prefix and an app identifier, passing the identifier through PercentEncode first
 * so that it stays a single value in the link.
 */
#include "remote/store_links.h"

#include <cctype>

#include "build_settings.h"

namespace remote {

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that the shift below gives 0 to 15 even for bytes above 127.
    const auto b = static_cast<unsigned char>(c);
    // ASCII only, whatever the locale says a letter is.
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    if (plain || c == '.' || c == '_') {
      out += c;
    } else {
      out += '%';
      // High half first: "&" is 0x26 and becomes "%26".
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string AndroidStoreLink(std::string_view id) {
  return kAndroidStoreLink + PercentEncode(id);
}

std::string IosStoreLink(std::string_view id) {
  return build_settings::kIosStorePrefix + PercentEncode(id);
}

}  // namespace remote
