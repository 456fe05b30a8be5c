#pragma once
// The one place that chooses the backends: it builds an engine from a set of them and owns them
// for as long as the engine lives. The game binary and the test runner both come through here.
//
//   headless: in-memory or SQLite preferences, headless adverts, haptics, system services and
//             audio (they record what they were asked), no window, the null renderer (it
//             records the draw lists of each frame);
//   window:   the SDL window with its event pump, the GLES renderer, the SDL_mixer audio device
//             and the system's own services (the desktop's, or the browser page's).
// Either way the real physics (Bullet) and navigation (Recast/Detour) backends, each optional.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/null_renderer.h"
#include "engine/headless/headless_services.h"
#include "engine/web/limits.h"
#include "platform/engine.h"
#include "platform/launch_settings.h"

namespace engine::nav {
class NavBakeStore;
}

namespace app {

enum class Display { Headless, Window };

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int fps = 60;                   // the frame cap
  std::array<int, 4> safeArea{};  // left, top, right, bottom insets in pixels
  std::string title = "Carnival Escape";
  bool followFocus = true;  // false for replays: see engine::window::WindowOptions
  // The 3D pass's share of the screen's resolution; 0 lets the renderer choose it.
  float renderScale = 0;
};

struct WiringOptions {
  Display display = Display::Headless;
  // Empty: an in-memory store. A path: the SQLite store in that file.
  std::string prefsPath;
  bool physics = true;
  bool navigation = true;
  // Registers the scene builders by build index: scenes::RegisterAll for the game. None: the
  // caller registers its own (the tests' fixture scenes), and the wiring needs no game at all.
  using SceneList = void (*)(platform::SceneManager& manager);
  SceneList sceneList = nullptr;
  unsigned seed = 12345;
  // Where navigation bakes are kept; empty: nowhere (every level load builds its mesh).
  std::filesystem::path bakeFolder;
  platform::LaunchSettings launch;
  // Real web requests (libcurl on the desktop, the page's fetch in the browser) within these
  // limits; off, every request fails as offline.
  bool network = false;
  engine::web::Limits webLimits;
  // Headless: the null renderer builds and keeps each frame's draw lists for the tests to read.
  // Off, no renderer runs at all: the engine frame's benchmarks measure the game's own work.
  bool recordDraws = true;
  WindowSettings window;          // Display::Window only
  std::filesystem::path dataDir;  // fonts and other files the renderer reads
};

class Wiring {
 public:
  // Null with a one-line reason when a backend cannot start (no display, no GLES 3, ...).
  static std::unique_ptr<Wiring> Build(const WiringOptions& options, std::string* error);
  ~Wiring();
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;

  const WiringOptions& options() const { return options_; }
  platform::Engine& engine() { return *engine_; }
  platform::PrefStore& prefs() { return *prefs_; }
  bool windowed() const;

  // The headless services; the runner's tests read their records. A windowed run uses the
  // system's own ones instead.
  engine::headless::HeadlessAdverts& adverts() { return adverts_; }
  engine::headless::HeadlessHaptics& haptics() { return haptics_; }
  engine::headless::HeadlessSystem& system() { return system_; }
  engine::headless::HeadlessAudio& audio() { return audio_; }
  // Headless: the renderer that records what each frame would draw; windowed, nullptr.
  const engine::draw::NullRenderer* drawn() const {
    return windowed_ || !options_.recordDraws ? nullptr : &nullRenderer_;
  }
  // The web service when the network is on (libcurl on the desktop, the page's fetch in the
  // browser), else nullptr.
  platform::WebRequests* network() { return web_.get(); }

  // Windowed: feeds the window's events into the engine; false once the player closed it.
  // Headless: nothing to pump, always true.
  bool PumpEvents();
  // The system hid the app or showed it again (a browser page's visibility), between frames:
  // windowed, it takes the window's own background path at once; headless, it pauses the
  // engine's application directly.
  void SystemBackground(bool background);
  // The screen's insets changed (a browser page's notch after a turn of the phone): windowed,
  // the window's screen takes them from the next frame on; headless, the engine's screen at once.
  void SetSafeArea(const std::array<int, 4>& insets);
  // The window's GL context was lost (a browser's webglcontextlost) or made again: the renderer
  // lets go of what it held, then makes it again from its caches. Headless: nothing to do.
  void RenderContextLost();
  bool RenderContextRestored(std::string* error);
  // Windowed: shows the frame just drawn (and waits for the frame cap). Headless: nothing.
  void Present();
  // Writes the last frame drawn as a PNG. False with a reason when headless or it fails.
  bool Screenshot(const std::string& path, std::string* error);

 private:
  explicit Wiring(const WiringOptions& options);
  struct Windowed;

  WiringOptions options_;
  platform::Log backendLog_;
  std::vector<std::string> earlyLog_;
  engine::headless::HeadlessAdverts adverts_;
  engine::headless::HeadlessHaptics haptics_;
  engine::headless::HeadlessSystem system_;
  engine::headless::HeadlessAudio audio_;
  engine::draw::NullRenderer nullRenderer_;
  std::unique_ptr<engine::nav::NavBakeStore> bakes_;
  std::unique_ptr<platform::PrefStore> prefs_;
  // Made before the engine and gone after it: the scenes' requests are let go first.
  std::unique_ptr<platform::WebRequests> web_;
  // The window and renderer: made before the engine and gone after it, which draws through them.
  std::unique_ptr<Windowed> windowed_;
  bool quitAsked_ = false;
  std::unique_ptr<platform::Engine> engine_;
};

// The message a headless run gives for what only a window can do.
inline constexpr const char* kNeedsWindow =
    "needs a window: run without --headless (on a server, under Xvfb)";

}  // namespace app
