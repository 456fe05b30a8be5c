#pragma once
// The headless runner, the tests' driver: an engine wired headless (app/wiring: headless
// services, the real physics and navigation backends), driven frame by frame with a fixed
// delta. Boot a build index, run frames, tap UI elements by object name as a finger would, and
// read the log, the store and what the services were asked. Its navigation bakes go to a
// temporary folder of the test process, never to the user's cache.
#include <filesystem>
#include <memory>
#include <string>

#include "app/wiring/wiring.h"
#include "engine/headless/headless_services.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace app {

class Runner {
 public:
  // What the wiring takes, headless unless asked otherwise; an empty bake folder is the
  // process's own temporary folder (app::ProcessTempBakeFolder), never the user's cache.
  struct Options : WiringOptions {
    // The game's scenes (when no scene list is given), from the runner this program links.
    bool registerScenes = true;
  };
  static constexpr float kFrame = 1.0f / 60.0f;
  // The real backends but no scene in the build: a test registers its own fixture scenes.
  static Options FixtureOptions() {
    Options o;
    o.registerScenes = false;
    return o;
  }
  // The game's own frame (logic, physics, navigation) with no renderer at all, not even the
  // null one that keeps the draw lists for the tests: what the frame benchmarks measure.
  static Options WithoutDrawLists() {
    Options o;
    o.recordDraws = false;
    return o;
  }

  Runner();
  explicit Runner(Options options);
  ~Runner();

  platform::Engine& engine() { return wiring_->engine(); }
  platform::Scene& scene() { return *engine().scenes().activeScene(); }
  platform::Log& log() { return engine().log(); }
  platform::PrefStore& prefs() { return wiring_->prefs(); }
  engine::headless::HeadlessAdverts& adverts() { return wiring_->adverts(); }
  engine::headless::HeadlessHaptics& haptics() { return wiring_->haptics(); }
  engine::headless::HeadlessSystem& system() { return wiring_->system(); }
  engine::headless::HeadlessAudio& audio() { return wiring_->audio(); }
  // The web service when the network is on, else nullptr.
  platform::WebRequests* network() { return wiring_->network(); }
  // What the last frame would have drawn (the null renderer's record of its draw lists).
  const engine::draw::NullRenderer& drawn() const { return *wiring_->drawn(); }

  // Loads a build index now (outside a frame) and runs one frame so that everything started.
  void Boot(int buildIndex);
  void Frames(int count, float dt = kFrame);
  void Seconds(float seconds, float dt = kFrame);

  // Active objects in every loaded scene, and any object (active or not) of the active scene.
  platform::GameObject* Find(const std::string& name) const;
  platform::GameObject* FindAny(const std::string& name) const;
  platform::GameObject& Get(const std::string& name) const;  // aborts the test when missing

  // Presses and releases a finger on the centre of the named UI object and runs one frame.
  // False when the object is not active, or another widget lies on top of it.
  bool Tap(const std::string& name, int fingerId = 0);
  void PointerDown(int id, platform::Vec2 at);
  void PointerMove(int id, platform::Vec2 to);
  void PointerUp(int id, platform::Vec2 at);
  platform::Vec2 CenterOf(const std::string& name) const;

 private:
  // The game's scene list with carnival_runner; none with carnival_fixture_runner, which the
  // tests of the platform, the kit and the backends link so that they need no game layer.
  static WiringOptions::SceneList GameScenes();

  Options options_;
  std::unique_ptr<Wiring> wiring_;
};

}  // namespace app
