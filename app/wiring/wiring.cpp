#include "app/wiring/wiring.h"

#include "app/wiring/bake_folder.h"
#include "app/wiring/system_choice.h"
#include "engine/nav/nav_scene_world.h"
#include "engine/physics/bullet_world.h"

#include "engine/audio/mixer_audio.h"
#include "engine/render/gles_renderer.h"
#include "engine/window/background_event.h"
#include "engine/window/window.h"

namespace app {

struct Wiring::Windowed {
  std::unique_ptr<engine::window::Window> window;
  std::unique_ptr<engine::render::GlesRenderer> renderer;
  std::unique_ptr<engine::audio::MixerAudio> audio;
  SystemBackends system;
};

Wiring::Wiring(const WiringOptions& options) : options_(options) {}

Wiring::~Wiring() {
  if (!engine_) return;
  // Scenes unload (and their components let go of the services) while everything is there;
  // then the store closes while the engine's log can still take what it has to say about
  // writes it could not finish. The engine itself goes last, with nothing left to unload.
  engine_->scenes().UnloadAll();
  prefs_.reset();
  engine_.reset();
}

bool Wiring::windowed() const {
  return windowed_ != nullptr;
}

std::unique_ptr<Wiring> Wiring::Build(const WiringOptions& options, std::string* error) {
  std::unique_ptr<Wiring> w(new Wiring(options));
  Wiring& self = *w;
  // Backends made before the engine log to this one; it hands every line on to the engine's
  // log, or keeps it until the engine exists.
  self.backendLog_.SetSink([&self](const std::string& line) {
    if (self.engine_)
      self.engine_->log().Write(line);
    else
      self.earlyLog_.push_back(line);
  });

  platform::Services services;
  services.adverts = &self.adverts_;
  services.haptics = &self.haptics_;
  services.system = &self.system_;
  services.audio = &self.audio_;
  services.renderer = options.recordDraws ? &self.nullRenderer_ : nullptr;
  if (options.display == Display::Window) {
    auto win = std::make_unique<Windowed>();
    engine::window::WindowOptions wo;
    wo.width = options.window.width;
    wo.height = options.window.height;
    wo.fullscreen = options.window.fullscreen;
    wo.vsync = options.window.vsync;
    wo.fps = options.window.fps;
    wo.safeArea = options.window.safeArea;
    wo.title = options.window.title;
    wo.followFocus = options.window.followFocus;
    win->window = engine::window::Window::Open(wo, error);
    if (!win->window) return nullptr;
    win->renderer = engine::render::GlesRenderer::Create(options.dataDir.string(), error);
    if (!win->renderer) return nullptr;
    win->renderer->SetRenderScale(options.window.renderScale);
    if (options.window.fps > 0) win->renderer->SetFrameBudget(1.0 / options.window.fps);
    services.renderer = win->renderer.get();
    // A window brings the sound card (--mute keeps it closed) and the system's services in
    // place of the headless ones.
    win->audio = std::make_unique<engine::audio::MixerAudio>(self.backendLog_, options.launch.mute);
    services.audio = win->audio.get();
    win->system = MakeSystemBackends(self.backendLog_);
    services.system = win->system.system.get();
    services.haptics = win->system.haptics.get();
    services.adverts = win->system.adverts.get();
    self.windowed_ = std::move(win);
  }

  if (options.prefsPath.empty()) {
    self.prefs_ = std::make_unique<engine::headless::MemoryPrefStore>();
  } else {
    // The store may complain while it opens, before the engine (and its log) exists; those
    // lines are kept and handed to the log once it does.
    self.prefs_ = OpenPrefStore(options.prefsPath, self.backendLog_);
  }
  services.prefs = self.prefs_.get();
  if (options.network) {
    self.web_ = MakeWebRequests(options.webLimits);
    services.web = self.web_.get();
  }

  platform::Backends backends;
  if (options.physics) backends.physics = engine::physics::MakeBulletWorld;
  if (options.navigation) {
    if (!options.bakeFolder.empty())
      self.bakes_ = std::make_unique<FolderBakeStore>(options.bakeFolder);
    engine::nav::NavBakeStore* bakes = self.bakes_.get();
    backends.nav = [bakes](platform::Scene& scene) {
      engine::nav::NavWorldOptions nav;
      nav.bakes = bakes;
      return engine::nav::MakeNavWorld(scene, nav);
    };
  }
  self.engine_ = std::make_unique<platform::Engine>(services, std::move(backends), options.launch);
  platform::Engine& engine = *self.engine_;
  engine.random().Seed(options.seed);
  if (options.display == Display::Headless) {
    // A headless screen is what --size and --safe-area say, so layouts can be checked headless.
    platform::Screen& screen = engine.screen();
    screen.width = options.window.width;
    screen.height = options.window.height;
    screen.safeArea = platform::ScreenInsets::FromPixels(options.window.safeArea);
  }
  if (self.windowed_) self.windowed_->window->ApplyScreen(engine);
  for (auto& line : self.earlyLog_) engine.log().Write(line);
  self.earlyLog_.clear();
  if (options.sceneList) options.sceneList(engine.scenes());
  return w;
}

bool Wiring::PumpEvents() {
  if (quitAsked_) return false;
  if (windowed_) return windowed_->window->PumpEvents(*engine_);
  return true;
}

void Wiring::SystemBackground(bool background) {
  if (windowed_) {
    engine::window::PostBackgroundEvent(background);
    // A quit in the same pump is kept for the next frame's.
    if (!windowed_->window->PumpEvents(*engine_)) quitAsked_ = true;
    return;
  }
  engine_->ApplicationPause(background);
}

void Wiring::SetSafeArea(const std::array<int, 4>& insets) {
  if (windowed_) {
    windowed_->window->SetSafeArea(insets);
    return;
  }
  engine_->screen().safeArea = platform::ScreenInsets::FromPixels(insets);
}

void Wiring::RenderContextLost() {
  if (windowed_) windowed_->renderer->ContextLost();
}

bool Wiring::RenderContextRestored(std::string* error) {
  if (windowed_) return windowed_->renderer->ContextRestored(error);
  (void)error;
  return true;
}

void Wiring::Present() {
  if (windowed_) windowed_->window->Present();
}

bool Wiring::Screenshot(const std::string& path, std::string* error) {
  if (windowed_) return engine::window::WritePng(path, windowed_->window->ReadPixels(), error);
  *error = std::string("screenshot ") + kNeedsWindow;
  return false;
}

}  // namespace app
