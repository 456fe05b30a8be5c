#pragma once
// Store links for the promoted apps. The identifiers come from the remote document, so they are
// percent-encoded before they join a link: a stray "&", "?", "/" or space can then only ever
// name an app, never change what the link does.
#include <string>
#include <string_view>

namespace remote {

inline constexpr const char* kAndroidStoreLink = "market://details?id=";

// Letters, digits, '.' and '_' stand as they are; every other byte becomes %XX.
std::string PercentEncode(std::string_view text);
std::string AndroidStoreLink(std::string_view id);
std::string IosStoreLink(std::string_view id);  // the build's iOS store prefix

}  // namespace remote
