// The desktop's choices: SQLite for the store, SDL for the system's services.
#include "app/wiring/system_choice.h"

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/desktop_services.h"
#include "engine/web/curl_web.h"

namespace app {

// The store is given a callback that writes each line to log. It captures log by reference, so log
// must stay alive for as long as the store may report something.
std::unique_ptr<platform::PrefStore> OpenPrefStore(const std::string& where, platform::Log& log) {
  return std::make_unique<engine::prefs::SqlitePrefStore>(
      where, [&log](const std::string& line) { log.Write(line); });
}

// The system and advert services are given log; the haptics service is built without it.
SystemBackends MakeSystemBackends(platform::Log& log) {
  SystemBackends b;
  b.system = std::make_unique<engine::services::DesktopSystem>(log);
  b.haptics = std::make_unique<engine::services::DesktopHaptics>();
  b.adverts = std::make_unique<engine::services::DesktopAdverts>(log);
  return b;
}

std::unique_ptr<platform::WebRequests> MakeWebRequests(const engine::web::Limits& limits) {
  return std::make_unique<engine::web::CurlWebRequests>(limits);
}

}  // namespace app
