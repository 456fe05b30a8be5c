/*
 * Passes links and shares on to the injected page actions, and logs what is refused, fails or has
 * no counterpart in a page; callers get no result back, so the log is where a failure shows.
 */
#include "engine/browser/browser_services.h"

namespace engine::browser {

BrowserSystem::BrowserSystem(platform::Log& log, services::StoreWebPages pages, PageActions page)
    : log_(log), pages_(std::move(pages)), page_(std::move(page)) {}

void BrowserSystem::OpenURL(const std::string& url) {
  std::optional<std::string> address = services::DesktopAddress(url, pages_);
  if (!address) {
    log_.Write("services: refused to open \"" + url + "\": not a web, mail or store address");
    return;
  }
  // An unset action counts as a failure to open; calling an empty std::function would throw.
  if (!page_.open || !page_.open(*address))
    log_.Write("services: the browser did not open " + *address);
}

void BrowserSystem::Share(const std::string& subject, const std::string& text) {
  // Needs both actions set: a share without a canShare still falls through to the mail draft.
  if (page_.canShare && page_.canShare() && page_.share) {
    page_.share(subject, text);
    return;
  }
  // Browsers without a share sheet (most desktops) get what the desktop build does.
  const std::string draft = services::MailDraft(subject, text);
  if (!page_.open || !page_.open(draft))
    log_.Write("services: the browser did not open a mail draft");
}

void BrowserHaptics::Play(platform::HapticType type) {
  // Every type other than Selection is logged as Warning.
  log_.Write(std::string("haptics: ") +
             (type == platform::HapticType::Selection ? "Selection" : "Warning") +
             " (none in a browser)");
}

void BrowserAdverts::Initialize(const std::string& gameId, bool testMode) {
  log_.Write("adverts: no advertising network in the browser; initialise for game " + gameId +
             (testMode ? " (test mode)" : "") + " not sent");
}

void BrowserAdverts::ShowInterstitial() {
  log_.Write("adverts: no advertising network in the browser; interstitial not shown");
}

}  // namespace engine::browser
