// The browser's choices: the page's storage for the store, the page's own services.
#include "app/wiring/system_choice.h"

#include "build_settings.h"
#include "engine/browser/browser_services.h"
#include "engine/browser/fetch_web.h"
#include "engine/browser/storage_prefs.h"

namespace app {

// Picks the browser implementations behind the platform's store, system, haptics, adverts and web
// request interfaces. Each function builds new objects and hands their ownership to the caller.
// The log is only borrowed: the store's callback captures it by reference, so the log must outlive
// the store.
std::unique_ptr<platform::PrefStore> OpenPrefStore(const std::string& where, platform::Log& log) {
  // The slash closes the prefix, so the keys of a store named "a" never begin like those of "ab".
  return std::make_unique<engine::browser::StoragePrefStore>(
      engine::browser::LocalStorage(), [&log](const std::string& line) { log.Write(line); },
      std::string(engine::browser::kStoragePrefix) + where + "/");
}

SystemBackends MakeSystemBackends(platform::Log& log) {
  SystemBackends b;
  b.system = std::make_unique<engine::browser::BrowserSystem>(
      log,
      engine::services::StoreWebPages{build_settings::kStoreWebPrefix,
                                      build_settings::kIosStoreWebPrefix},
      engine::browser::PageActionsOfThisPage(log));
  b.haptics = std::make_unique<engine::browser::BrowserHaptics>(log);
  b.adverts = std::make_unique<engine::browser::BrowserAdverts>(log);
  return b;
}

std::unique_ptr<platform::WebRequests> MakeWebRequests(const engine::web::Limits& limits) {
  return std::make_unique<engine::browser::FetchWebRequests>(limits);
}

}  // namespace app
