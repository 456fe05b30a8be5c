#pragma once
// What a run takes from the system it runs on, made by whichever of app/desktop and app/browser
// is in the build: the preference store, the web service, and the services a window brings
// along (opening addresses, sharing, haptics, adverts).
#include <memory>
#include <string>

#include "engine/web/limits.h"
#include "platform/adverts.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/system_services.h"
#include "platform/web.h"

namespace app {

// The store named `where`: a file on the desktop, a name in the page's storage in the browser.
// What it says while opening goes to `log`.
std::unique_ptr<platform::PrefStore> OpenPrefStore(const std::string& where, platform::Log& log);

struct SystemBackends {
  std::unique_ptr<platform::SystemServices> system;
  std::unique_ptr<platform::Haptics> haptics;
  std::unique_ptr<platform::Adverts> adverts;
};
// The system's own three, which a window brings in place of the headless ones.
SystemBackends MakeSystemBackends(platform::Log& log);

// The web service: libcurl on the desktop, the page's fetch in the browser.
std::unique_ptr<platform::WebRequests> MakeWebRequests(const engine::web::Limits& limits);

}  // namespace app
