// window.open and navigator.share of the page. Only the browser build has a page; the native
// build compiles the services' logic (and its tests) without this file's body.
#include "engine/browser/browser_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, carnival_page_open, (const char* address), {
  const a = UTF8ToString(address);
  // A mail draft opens the mail program without leaving the game; anything else gets its own
  // tab, which cannot reach back into the game's page.
  if (a.startsWith("mailto:")) location.href = a;
  else window.open(a, "_blank", "noopener");
});
EM_JS(int, carnival_page_can_share, (), {
  return (typeof navigator.share === "function") ? 1 : 0;
});
EM_JS(void, carnival_page_share, (const char* subject, const char* text, void* log), {
  const tell = (line) => {
    const size = lengthBytesUTF8(line) + 1;
    const p = _malloc(size);
    stringToUTF8(line, p, size);
    _carnival_page_share_said(log, p);
    _free(p);
  };
  try {
    navigator.share({ title: UTF8ToString(subject), text: UTF8ToString(text) })
      .then(() => tell("services: shared"))
      .catch((e) => tell("services: share sheet closed: " + e.name));
  } catch (e) { tell("services: share failed: " + e); }
});
// clang-format on

// The share sheet answers after the frame that asked; the log outlives every page action.
extern "C" EMSCRIPTEN_KEEPALIVE void carnival_page_share_said(void* log, const char* line) {
  static_cast<platform::Log*>(log)->Write(line);
}

namespace engine::browser {

PageActions PageActionsOfThisPage(platform::Log& log) {
  PageActions page;
  page.open = [](const std::string& address) {
    carnival_page_open(address.c_str());
    return true;
  };
  page.canShare = [] { return carnival_page_can_share() != 0; };
  page.share = [&log](const std::string& subject, const std::string& text) {
    carnival_page_share(subject.c_str(), text.c_str(), &log);
  };
  return page;
}

}  // namespace engine::browser
#endif
