/*
 * Provides links, sharing, rumble and adverts on the desktop, mostly through SDL. DesktopSystem
 * filters an address with DesktopAddress before its opener sees it, and failures go to the log,
 * not to the caller. DesktopHaptics keeps its own references to the attached controllers and
 * brings that list up to date on each Play. The advert calls only write log lines.
 */
#include "engine/services/desktop_services.h"

#include <SDL.h>

#include <algorithm>

#include "build_settings.h"

namespace engine::services {

// SDL reports success as 0; the two lambdas turn that into the true that OpenURL and Share test
// for.
DesktopSystem::DesktopSystem(platform::Log& log)
    : DesktopSystem(
          log, {build_settings::kStoreWebPrefix, build_settings::kIosStoreWebPrefix},
          [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; },
          [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }) {}

DesktopSystem::DesktopSystem(platform::Log& log, StoreWebPages pages, Opener opener,
                             Clipboard clipboard)
    : log_(log),
      pages_(std::move(pages)),
      opener_(std::move(opener)),
      clipboard_(std::move(clipboard)) {}

void DesktopSystem::OpenURL(const std::string& url) {
  std::optional<std::string> address = DesktopAddress(url, pages_);
  if (!address) {
    log_.Write("services: refused to open \"" + url + "\": not a web, mail or store address");
    return;
  }
  if (!opener_(*address))
    log_.Write("services: could not open " + *address + ": " + SDL_GetError());
}

void DesktopSystem::Share(const std::string& subject, const std::string& text) {
  // The desktop's share sheet: a mail draft, and the text on the clipboard for anywhere else.
  if (!clipboard_(text)) log_.Write(std::string("services: clipboard: ") + SDL_GetError());
  // The draft goes to the opener without passing DesktopAddress: MailDraft fixes the scheme and
  // encodes both texts. It is tried even when the clipboard failed.
  std::string draft = MailDraft(subject, text);
  if (!opener_(draft))
    log_.Write(std::string("services: could not open a mail draft: ") + SDL_GetError());
}

// Low and high motor strength, up to 0xFFFF, then milliseconds. A type with no case here gets
// zeros, which SDL takes as an order to stop a rumble still running.
Rumble RumbleFor(platform::HapticType type) {
  switch (type) {
    case platform::HapticType::Selection:
      return {0x1800, 0x3000, 40};
    case platform::HapticType::Warning:
      return {0xE000, 0xFFFF, 450};
  }
  return {0, 0, 0};
}

DesktopHaptics::~DesktopHaptics() {
  // Gives back the references Refresh took; SDL's controller subsystem must still be up at this
  // point.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void DesktopHaptics::Refresh() {
  // Opening a controller the window already opened only adds a reference; holding one keeps a
  // rumble going after Play returns.
  std::erase_if(pads_, [](SDL_GameController* pad) {
    // An unplugged pad never comes back to life through its old handle. Plugged in again it has a
    // new instance id, and the loop below opens it as a new one.
    if (SDL_GameControllerGetAttached(pad)) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The index i shifts as devices come and go, while the instance id stays with a device as long
    // as it is connected. Without this comparison each Play would open every pad again and add
    // another reference.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool known = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (known) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
  }
}

void DesktopHaptics::Play(platform::HapticType type) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  // Done on every call, so a pad plugged in since the last rumble takes part in this one.
  Refresh();
  Rumble r = RumbleFor(type);
  for (SDL_GameController* pad : pads_)
    SDL_GameControllerRumble(pad, r.lowFrequency, r.highFrequency, r.milliseconds);
}

void DesktopAdverts::Initialize(const std::string& gameId, bool testMode) {
  log_.Write("adverts: no advertising network on the desktop; initialise for game " + gameId +
             (testMode ? " (test mode)" : "") + " not sent");
}

void DesktopAdverts::ShowInterstitial() {
  log_.Write("adverts: no advertising network on the desktop; interstitial not shown");
}

}  // namespace engine::services
