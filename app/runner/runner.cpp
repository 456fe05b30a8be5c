/*
 * Drives a wired engine for tests, one frame at a time. The constructor settles the options and
 * builds the wiring, which the other methods work through; a test then boots a scene, runs frames
 * and looks objects up by name. The pointer calls only queue events on the event system, and
 * frames run only through Frames. Setup faults and a missing object in Get abort the process.
 */
#include "app/runner/runner.h"

#include <cstdio>
#include <cstdlib>

#include "app/wiring/bake_folder.h"

namespace app {

using platform::Vec2;

Runner::Runner() : Runner(Options{}) {}

Runner::Runner(Options options) : options_(std::move(options)) {
  if (options_.bakeFolder.empty()) options_.bakeFolder = ProcessTempBakeFolder();
  // A list the caller set is kept. GameScenes is null when the fixture runner is linked; stopping
  // here names the cause, where going on would leave the build without the scenes asked for.
  if (options_.registerScenes && !options_.sceneList) {
    options_.sceneList = GameScenes();
    if (!options_.sceneList) {
      std::fprintf(stderr,
                   "runner: this test program links carnival_fixture_runner, which has no game "
                   "scenes: use Runner::FixtureOptions() or link carnival_runner\n");
      std::abort();
    }
  }
  std::string error;
  wiring_ = Wiring::Build(options_, &error);
  if (!wiring_) {
    // Headless wiring has nothing that can fail to open; this is a broken build (or a window
    // asked for where there is no display).
    std::fprintf(stderr, "runner: %s\n", error.c_str());
    std::abort();
  }
}

Runner::~Runner() = default;

void Runner::Boot(int buildIndex) {
  wiring_->engine().scenes().LoadScene(buildIndex);
  Frames(1);
}

void Runner::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) wiring_->engine().Frame(dt);
}

void Runner::Seconds(float seconds, float dt) {
  // Rounds to the nearest whole frame, since a plain cast could lose one to float error: 0.5 s at
  // 1/60 gives about 30.5, cut to 30. dt must not be zero.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Frames(frames, dt);
}

platform::GameObject* Runner::Find(const std::string& name) const {
  return wiring_->engine().scenes().Find(name);
}

platform::GameObject* Runner::FindAny(const std::string& name) const {
  // Looks through the loaded scenes in order; the first match wins when a name occurs twice.
  for (platform::Scene* s : wiring_->engine().scenes().loadedScenes())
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
  return g ? wiring_->engine().eventSystem().ScreenRectOf(*g).center() : Vec2{-1, -1};
}

bool Runner::Tap(const std::string& name, int fingerId) {
  platform::GameObject* g = Find(name);
  if (!g) return false;
  Vec2 at = wiring_->engine().eventSystem().ScreenRectOf(*g).center();
  // The press must land on this widget (or a child of it), not on one drawn above it.
  platform::GameObject* hit = wiring_->engine().eventSystem().HitTest(at);
  if (!hit || !hit->transform()->IsChildOf(g->transform())) return false;
  // Both events are queued before the single frame runs.
  PointerDown(fingerId, at);
  PointerUp(fingerId, at);
  Frames(1);
  return true;
}

void Runner::PointerDown(int id, Vec2 at) {
  wiring_->engine().eventSystem().Queue(platform::EventSystem::Kind::Down, id, at);
}
void Runner::PointerMove(int id, Vec2 to) {
  wiring_->engine().eventSystem().Queue(platform::EventSystem::Kind::Move, id, to);
}
void Runner::PointerUp(int id, Vec2 at) {
  wiring_->engine().eventSystem().Queue(platform::EventSystem::Kind::Up, id, at);
}

}  // namespace app
