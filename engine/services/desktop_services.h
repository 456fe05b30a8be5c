#pragma once
// The operating system's services on a desktop, through SDL.
//
// Supports: opening web and mail addresses in the user's programs (SDL_OpenURL); store deep
// links opened as the store's web page for the same identifier (build settings
// CARNIVAL_STORE_WEB_PREFIX, CARNIVAL_IOS_STORE_WEB_PREFIX); sharing as a mail draft with the
// text also copied to the clipboard; haptics as a gamepad rumble (a short light one for
// Selection, a longer strong one for Warning) on every connected game controller.
// Does not: open any other kind of address (refused with a log line); vibrate anything but a
// game controller; show adverts: no advertising network exists for desktop Linux, so the
// adverts backend logs each request and shows nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/desktop_links.h"
#include "platform/adverts.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/system_services.h"

struct _SDL_GameController;

namespace engine::services {

class DesktopSystem : public platform::SystemServices {
 public:
  // Hands an address to the desktop; false when it could not (the reason is SDL's error).
  using Opener = std::function<bool(const std::string& address)>;
  using Clipboard = std::function<bool(const std::string& text)>;

  // The store pages come from the build settings; the opener and the clipboard default to SDL.
  explicit DesktopSystem(platform::Log& log);
  DesktopSystem(platform::Log& log, StoreWebPages pages, Opener opener, Clipboard clipboard);

  void OpenURL(const std::string& url) override;
  void Share(const std::string& subject, const std::string& text) override;

 private:
  platform::Log& log_;
  StoreWebPages pages_;
  Opener opener_;
  Clipboard clipboard_;
};

// One rumble: the two motors' strengths (0..65535) and how long.
struct Rumble {
  uint16_t lowFrequency;
  uint16_t highFrequency;
  uint32_t milliseconds;
};
Rumble RumbleFor(platform::HapticType type);

class DesktopHaptics : public platform::Haptics {
 public:
  DesktopHaptics() = default;
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;
  // Rumbles every game controller plugged in now; with none (or no controller support
  // initialised) it does nothing.
  void Play(platform::HapticType type) override;

 private:
  void Refresh();
  std::vector<_SDL_GameController*> pads_;
};

class DesktopAdverts : public platform::Adverts {
 public:
  explicit DesktopAdverts(platform::Log& log) : log_(log) {}
  void Initialize(const std::string& gameId, bool testMode) override;
  void ShowInterstitial() override;

 private:
  platform::Log& log_;
};

}  // namespace engine::services
