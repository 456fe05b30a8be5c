#pragma once
// What the desktop does with an address the game asks to open, as pure functions (the opening
// itself is SDL's). Store deep links have no program on a desktop, so they become the store's
// web page for the same identifier; only web, mail and store addresses are opened at all.
#include <optional>
#include <string>

namespace engine::services {

struct StoreWebPages {
  std::string android;  // followed by the package identifier of "market://details?id="
  std::string ios;      // followed by the app identifier of an "itms-apps://" link
};

// The address to hand the desktop for `url`, or nothing when it must not be opened: a scheme
// other than http, https, mailto, market and itms-apps, a store link with no identifier (or one
// that is not a plain identifier), or an address with spaces or control characters in it.
std::optional<std::string> DesktopAddress(const std::string& url, const StoreWebPages& pages);

// Every byte except the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(const std::string& text);

// The mail draft a share opens: "mailto:?subject=...&body=...", both percent-encoded.
std::string MailDraft(const std::string& subject, const std::string& text);

}  // namespace engine::services
