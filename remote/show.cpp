#include "remote/show.h"

#include <optional>
#include <vector>

#include "build_settings.h"
#include "platform/engine.h"
#include "platform/web.h"
#include "remote/apps_images.h"
#include "remote/config_lines.h"
#include "remote/config_server.h"

namespace remote {

void Show::Awake() {
  engine().adverts().Initialize(build_settings::kAdGameId, false);
  StartCoroutine(Check());
}

platform::Sequence Show::Check() {
  platform::Log& log = engine().log();
  std::string problem;
  const std::optional<std::string> url = ConfigEndpoint(engine().launch().configServer, problem);
  if (!url) {
    // A bad server given at launch fails like an unreachable one.
    log.Write("Error .. " + problem);
    In_Review = false;
    co_return;
  }
  platform::WebRequest request = engine().web().Get(*url);
  co_await request;
  if (request.failed()) {
    log.Write("Error .. " + request.error());
    // Only the flag changes on a failed fetch; the buttons and the app fields stay as they were.
    In_Review = false;
    co_return;
  }
  longStringFromFile = request.text();
  log.Write("Found ... ==>" + longStringFromFile + "<==");

  // A short document stops at the first line it lacks: what came before stays applied, the
  // fields after keep what the last document left in them.
  const std::vector<std::string> lines = CutConfigLines(longStringFromFile);
  if (lines.empty()) co_return;
  if (lines[0] == "1") {
    In_Review = false;
    log.Write("not in review");
    SetActive(MoreGame, true);
    SetActive(RateUs, false);
    SetActive(R2, true);
  } else {
    log.Write("in review");
    In_Review = true;
  }

  std::string* const apps[] = {&app1_name, &app1_image_link, &app1_id,
                               &app2_name, &app2_image_link, &app2_id,
                               &app3_name, &app3_image_link, &app3_id};
  size_t next = 1;
  for (std::string* field : apps) {
    if (next >= lines.size()) co_return;
    *field = lines[next++];
  }
  if (lines.size() <= 10) co_return;
  if (lines[10] == "1") {
    SetActive(FeaturedGame, true);
    if (lines.size() <= 11) co_return;
    Featured_comment = lines[11];
  }

  if (auto* panel = gameObject()->GetComponent<Apps_Images>())
    panel->LetsGo();
  else
    log.Write("Show: no Apps_Images on \"" + gameObject()->name + "\" to start");
}

}  // namespace remote
