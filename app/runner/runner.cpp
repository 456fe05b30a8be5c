#include "app/runner/runner.h"

#include <cstdio>
#include <cstdlib>

#include "engine/headless/headless_services.h"
#include "engine/nav/nav_scene_world.h"
#include "engine/physics/bullet_world.h"
#include "engine/prefs/sqlite_prefs.h"
#include "scenes/registry.h"

namespace app {

using platform::Vec2;

Runner::Runner() : Runner(Options{}) {}

Runner::Runner(Options options) : options_(std::move(options)) {
  if (options_.prefsPath.empty()) {
    prefs_ = std::make_unique<engine::headless::MemoryPrefStore>();
  } else {
    // The store may complain while it opens, before the engine (and its log) exists; those
    // lines are kept and handed to the log once it does.
    prefs_ = std::make_unique<engine::prefs::SqlitePrefStore>(options_.prefsPath,
                                                              [this](const std::string& line) {
                                                                if (engine_)
                                                                  engine_->log().Write(line);
                                                                else
                                                                  earlyLog_.push_back(line);
                                                              });
  }
  platform::Services services;
  services.prefs = prefs_.get();
  services.adverts = &adverts_;
  services.haptics = &haptics_;
  services.system = &system_;
  services.audio = &audio_;
  if (options_.network) {
    web_ = std::make_unique<engine::web::CurlWebRequests>(options_.webLimits);
    services.web = web_.get();
  }
  platform::Backends backends;
  if (options_.physics) backends.physics = engine::physics::MakeBulletWorld;
  if (options_.navigation)
    backends.nav = [](platform::Scene& scene) { return engine::nav::MakeNavWorld(scene); };
  engine_ = std::make_unique<platform::Engine>(services, std::move(backends));
  engine_->random().Seed(options_.seed);
  for (auto& line : earlyLog_) engine_->log().Write(line);
  earlyLog_.clear();
  if (options_.registerScenes) scenes::RegisterAll(engine_->scenes());
}

Runner::~Runner() {
  // The scenes (and the requests their sequences hold) go before the services they use.
  engine_.reset();
  web_.reset();
}

void Runner::Boot(int buildIndex) {
  engine_->scenes().LoadScene(buildIndex);
  Frames(1);
}

void Runner::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine_->Frame(dt);
}

void Runner::Seconds(float seconds, float dt) {
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Frames(frames, dt);
}

platform::GameObject* Runner::Find(const std::string& name) const {
  return engine_->scenes().Find(name);
}

platform::GameObject* Runner::FindAny(const std::string& name) const {
  for (platform::Scene* s : engine_->scenes().loadedScenes())
    if (auto* g = s->FindAny(name)) return g;
  return nullptr;
}

platform::GameObject& Runner::Get(const std::string& name) const {
  platform::GameObject* g = FindAny(name);
  if (!g) {
    std::fprintf(stderr, "runner: no object named \"%s\"\n", name.c_str());
    std::abort();
  }
  return *g;
}

Vec2 Runner::CenterOf(const std::string& name) const {
  platform::GameObject* g = Find(name);
  return g ? engine_->eventSystem().ScreenRectOf(*g).center() : Vec2{-1, -1};
}

bool Runner::Tap(const std::string& name, int fingerId) {
  platform::GameObject* g = Find(name);
  if (!g) return false;
  Vec2 at = engine_->eventSystem().ScreenRectOf(*g).center();
  // The press must land on this widget (or a child of it), not on one drawn above it.
  platform::GameObject* hit = engine_->eventSystem().HitTest(at);
  if (!hit || !hit->transform()->IsChildOf(g->transform())) return false;
  PointerDown(fingerId, at);
  PointerUp(fingerId, at);
  Frames(1);
  return true;
}

void Runner::PointerDown(int id, Vec2 at) {
  engine_->eventSystem().Queue(platform::EventSystem::Kind::Down, id, at);
}
void Runner::PointerMove(int id, Vec2 to) {
  engine_->eventSystem().Queue(platform::EventSystem::Kind::Move, id, to);
}
void Runner::PointerUp(int id, Vec2 at) {
  engine_->eventSystem().Queue(platform::EventSystem::Kind::Up, id, at);
}

}  // namespace app
