#pragma once
// The phone's services as a browser page has them.
//
// Supports: opening web and mail addresses in a new tab (window.open), store deep links opened
// as the store's web page for the same identifier (as on the desktop, build settings
// CARNIVAL_STORE_WEB_PREFIX and CARNIVAL_IOS_STORE_WEB_PREFIX); sharing through the system's
// share sheet (navigator.share) where the browser has one, else as a mail draft.
// Does not: haptics (a page has no haptic engine, and the game wants no fallback vibration) or
// adverts (no advertising network is wired into the page): both log each request and do nothing.
// A browser opens a tab or a share sheet only shortly after a touch; the game asks for them on
// the frame after the button's tap, well inside that allowance.
#include <functional>
#include <string>

#include "engine/services/desktop_links.h"
#include "platform/adverts.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/system_services.h"

namespace engine::browser {

// What the page does for the services; the real page in the browser, fakes in tests.
struct PageActions {
  // Opens an address: a new tab, or the mail program for a mail draft. False when it could
  // not (a page cannot tell whether a pop-up blocker stopped the tab).
  std::function<bool(const std::string& address)> open;
  // Whether the page has a share sheet (navigator.share).
  std::function<bool()> canShare;
  // Hands subject and text to the share sheet; the answer comes later and is only logged.
  std::function<void(const std::string& subject, const std::string& text)> share;
};

// The page's own window.open and navigator.share (only in the browser build).
PageActions PageActionsOfThisPage(platform::Log& log);

class BrowserSystem : public platform::SystemServices {
 public:
  BrowserSystem(platform::Log& log, services::StoreWebPages pages, PageActions page);

  void OpenURL(const std::string& url) override;
  void Share(const std::string& subject, const std::string& text) override;

 private:
  platform::Log& log_;
  services::StoreWebPages pages_;
  PageActions page_;
};

class BrowserHaptics : public platform::Haptics {
 public:
  explicit BrowserHaptics(platform::Log& log) : log_(log) {}
  void Play(platform::HapticType type) override;

 private:
  platform::Log& log_;
};

class BrowserAdverts : public platform::Adverts {
 public:
  explicit BrowserAdverts(platform::Log& log) : log_(log) {}
  void Initialize(const std::string& gameId, bool testMode) override;
  void ShowInterstitial() override;

 private:
  platform::Log& log_;
};

}  // namespace engine::browser
