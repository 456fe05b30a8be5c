// The game's entry point in a browser page. The command line comes from the page's address
// (web/index.html turns ?scene=4&frames=600 into --scene 4 --frames 600); then the browser calls
// one Session frame per tick of its own loop, so nothing in a frame may wait. When the run is
// over the runtime exits with the same code the desktop binary would, and the page shows it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/session/session.h"
#include "engine/prefs/prefs_path.h"

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

// The one run of this page. The browser's loop owns it between ticks.
std::unique_ptr<app::Session> g_session;

void End(int code) {
  emscripten_cancel_main_loop();
  // The store, the sound card and the window let go before the page hears the verdict.
  g_session.reset();
  std::fflush(stdout);
  std::fflush(stderr);
  emscripten_force_exit(code);
}

bool g_hidden = false, g_upright = false, g_lost = false, g_away = false;

void Tick() {
  // A page that is away (hidden, held upright, its context lost) runs no frames: the game waits
  // as in the background, and a phone that shows the request to turn it spends no battery on a
  // picture nobody sees. Game time takes no jump on return: a frame's step is capped.
  if (g_away) return;
  if (!g_session->RunFrame()) End(g_session->exitCode());
}

// A store name from the page's address becomes part of every storage key: letters, digits,
// dot, dash and underscore only, so one name can never reach into another's entries.
bool PlainStoreName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
      return false;
  return true;
}

// The game is made for a phone held sideways. Held upright, the page covers it with a request
// to turn the phone (web/index.html), and the game waits as if it were sent to the background:
// a desktop app's orientation would simply be locked, which a page cannot do.
EM_JS(int, carnival_page_upright, (),
      { return window.carnivalUpright && window.carnivalUpright() ? 1 : 0; });

// Hidden or upright: the same background and foreground events a phone's system sends,
// handled at once rather than at the next frame, which a hidden page may not get for a long
// while.
void FollowPage() {
  const bool away = g_hidden || g_upright || g_lost;
  if (!g_session || away == g_away) return;
  g_away = away;
  g_session->wiring().engine().log().Write(
      !away      ? "Page back: the game goes on"
      : g_lost   ? "Page away (WebGL context lost): the game waits for it to come back"
      : g_hidden ? "Page away (hidden): the game waits"
                 : "Page away (upright): the game waits for the phone to be turned sideways");
  g_session->wiring().SystemBackground(away);
}

// The page is hidden (another tab, the phone's home screen) or shown again.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  g_hidden = e->hidden;
  FollowPage();
  return EM_FALSE;
}

// The browser took the GPU away (a backgrounded page, a reset): the game waits as when hidden,
// and the renderer makes its programs, buffers and textures again once the context is back.
// Handling the loss (returning true) is what lets the browser restore the context at all.
EM_BOOL OnContextLost(int, const void*, void*) {
  if (!g_session) return EM_TRUE;
  g_session->wiring().RenderContextLost();
  g_lost = true;
  FollowPage();
  return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  if (!g_session) return EM_TRUE;
  std::string error;
  const bool ok = g_session->wiring().RenderContextRestored(&error);
  g_session->wiring().engine().log().Write(
      ok ? "WebGL context restored: the renderer made its resources again"
         : "WebGL context restored, but the renderer could not start again: " + error);
  g_lost = false;
  FollowPage();
  return EM_TRUE;
}

void CheckUpright() {
  const bool upright = carnival_page_upright() != 0;
  if (upright == g_upright) return;
  g_upright = upright;
  FollowPage();
}

// The page's insets now, in drawing-buffer pixels: web/index.html works them out from the
// browser's env(safe-area-inset-*) values.
EM_JS(int, carnival_page_inset, (int edge), {
  const inset = window.carnivalSafeArea ? window.carnivalSafeArea() : [];
  return Math.max(0, inset[edge] | 0);
});

std::array<int, 4> PageSafeArea() {
  std::array<int, 4> insets{};
  for (int i = 0; i < 4; ++i) insets[size_t(i)] = carnival_page_inset(i);
  return insets;
}

std::array<int, 4> g_safeArea{};

// A phone turned round moves its notch to another edge: the page resizes, and the controls
// move out from under the notch on the next frame.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  if (!g_session) return EM_FALSE;
  CheckUpright();
  const std::array<int, 4> insets = PageSafeArea();
  if (insets == g_safeArea) return EM_FALSE;
  g_safeArea = insets;
  g_session->wiring().SetSafeArea(insets);
  g_session->wiring().engine().log().Write(
      "Safe area: " + std::to_string(insets[0]) + "," + std::to_string(insets[1]) + "," +
      std::to_string(insets[2]) + "," + std::to_string(insets[3]));
  return EM_FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  // The page has no environment of its own worth reading: the data file holds the navigation
  // bakes where the desktop keeps its cache, and nothing else is looked up.
  const engine::prefs::EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
    if (name == "XDG_CACHE_HOME") return std::string("/data/cache");
    return std::nullopt;
  };
  app::ParsedCommandLine parsed =
      app::ParseCommandLine(std::vector<std::string>(argv, argv + argc), env);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.run) return parsed.exitCode;

  // --prefs NAME names the page's store, so that tests (and two people on one browser) keep
  // theirs apart; without it the game uses its own.
  app::CommandLine& line = parsed.line;
  if (!line.prefs) line.prefs = "game";
  if (!PlainStoreName(*line.prefs)) {
    std::fprintf(stderr,
                 "carnival: --prefs \"%s\": a store name is 1 to 64 letters, digits, '.', '-' or "
                 "'_'\n",
                 line.prefs->c_str());
    return 2;
  }

  // The browser paces the frames itself (its timer or the display's refresh), so the window
  // must not wait out a frame cap of its own: a wait inside a frame would freeze the page.
  const bool replay = !line.script.empty() || line.frames.has_value() || line.headless;
  const int tickFps = line.fps.value_or(60);
  if (!line.headless) line.fps = 0;

  std::string error;
  int status = 0;
  g_session = app::Session::Start(line, kProcessStart, env, &error, &status);
  if (!g_session) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return status;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
  g_safeArea = line.safeArea;
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  CheckUpright();  // a phone already upright when the page loads

  // A scripted or counted run (tests, bug reports) ticks on a timer: it keeps going when the
  // browser's frames are throttled or simulated (--virtual-time-budget). A player's run follows
  // the display's refresh, which the browser stops while the page is hidden.
  emscripten_set_main_loop(Tick, 0, 0);
  if (replay) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / tickFps);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
  // main returns; the runtime stays for the loop.
  return 0;
}
