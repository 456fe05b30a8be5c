#pragma once
// The engine context: the one object through which components reach time, the log, input, the
// scenes and every service. app/ (or a test's runner) builds it with the backends it chose.
//
// Frame order (Frame()):
//  1. input events and UI pointer events;
//  2. fixed physics steps (FixedUpdate of components: the walker and mover; then the world step
//     with its trigger stay and leave events), as many as game time allows, none at scale 0;
//  3. Update of active components;
//  4. web requests complete (the web service is polled), then waiting sequences resume;
//  5. navigation crowd update;
//  6. LateUpdate (animation and camera follow);
//  7. render;
//  8. end of frame: destroys, then a pending scene load.
#include <functional>
#include <memory>
#include <vector>

#include "platform/adverts.h"
#include "platform/audio.h"
#include "platform/event_system.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/launch_settings.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/system_services.h"
#include "platform/time.h"
#include "platform/web.h"

namespace platform {

class PhysicsWorld;
class NavWorld;
class Scene;
class Camera;

// Draws the loaded scenes; the headless build has none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const SceneManager& scenes, const Screen& screen) = 0;
};

// Every service but the renderer is required; the engine refuses to be built without one.
struct Services {
  PrefStore* prefs = nullptr;
  Adverts* adverts = nullptr;
  Haptics* haptics = nullptr;
  SystemServices* system = nullptr;
  AudioDevice* audio = nullptr;
  Renderer* renderer = nullptr;  // optional
  WebRequests* web = nullptr;    // optional: without one, every request fails as offline
};

struct Backends {
  std::function<std::unique_ptr<PhysicsWorld>(Scene&)> physics;  // optional
  std::function<std::unique_ptr<NavWorld>(Scene&)> nav;          // optional
};

class Engine {
 public:
  Engine(Services services, Backends backends = {}, LaunchSettings launch = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Time& time() { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  EventSystem& eventSystem() { return events_; }
  SceneManager& scenes() { return scenes_; }

  PrefStore& prefs() { return *services_.prefs; }
  Adverts& adverts() { return *services_.adverts; }
  Haptics& haptics() { return *services_.haptics; }
  SystemServices& system() { return *services_.system; }
  AudioDevice& audio() { return *services_.audio; }
  WebRequests& web() { return services_.web ? *services_.web : offlineWeb_; }
  // What the command line chose for this run (mute, look sensitivity, config server).
  const LaunchSettings& launch() const { return launch_; }

  // Runs one frame in the order above; `realDelta` is the real time since the last frame.
  void Frame(float realDelta);
  // Bumped whenever objects or components come or go, or objects change parents, in any scene
  // (a scene loaded or unloaded too): what is kept about the hierarchy is good while it stays.
  unsigned long long structureVersion() const { return structureVersion_; }
  bool inFrame() const { return inFrame_; }

  // Scene side: gives a new scene its physics and navigation worlds.
  void EquipScene(Scene& scene);

  // The app lost (true) or regained (false) the foreground: focus, minimise, the phone's
  // background. Called between frames. Going: every held pointer is let go first (buttons get
  // their release, the joystick recentres, the look area stops), every sound holds, then each
  // active component of the loaded scenes hears OnApplicationPause(true). Coming back: the sounds
  // go on unless the game itself paused them, then OnApplicationPause(false). A repeated call
  // with the same value (focus lost, then minimised) does nothing.
  void ApplicationPause(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // Audio side: the main camera as the listener of this moment, or nullptr when there is none.
  const Listener* listener();
  // A source started a voice: from now on its mix follows it every frame until it falls silent.
  void AudioSourceSounding(AudioSource* source) { sounding_.emplace_back(source); }

 private:
  friend class Scene;
  friend class SceneManager;
  static Services Checked(Services services);

  Services services_;
  Backends backends_;
  LaunchSettings launch_;
  Time time_;
  Log log_;
  Random random_;
  Input input_;
  Screen screen_;
  EventSystem events_;
  SceneManager scenes_;
  OfflineWebRequests offlineWeb_;
  unsigned long long structureVersion_ = 0;
  float fixedAccumulator_ = 0;
  bool inFrame_ = false;
  bool applicationPaused_ = false;
  std::vector<Handle<AudioSource>> sounding_;
  Handle<Camera> mainCamera_;
  Listener listener_;
  // The scenes a frame runs, as they were when it began; kept for its room, so that a frame
  // allocates nothing of its own.
  std::vector<Scene*> frameScenes_;

  void UpdateAudioMix();
  // How many sequences are executing right now, in any scene (a sequence may start another, or
  // move with its object to the surviving scene): while one is, a stopped sequence is only
  // marked, since its frame may be the one executing.
  int sequencesExecuting_ = 0;
};

}  // namespace platform
