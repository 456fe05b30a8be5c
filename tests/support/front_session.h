#pragma once
// A headless session that plays the real front-end scenes through the runner: a fresh process
// (statics back to their start values), an empty in-memory store, and taps by object name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/headless/headless_services.h"
#include "frontend/music_manager.h"
#include "game/interaction/inventory_manager.h"
#include "platform/scene.h"
#include "tests/support/process_flags.h"

namespace front_test {

using platform::GameObject;

// Every process-wide value the front end and the level keep, as at a fresh launch.
inline void FreshProcess() {
  testing_support::ResetProcessFlags();
}

class FrontSession {
 public:
  FrontSession() { FreshProcess(); }
  ~FrontSession() { FreshProcess(); }

  app::Runner runner;

  engine::headless::MemoryPrefStore& store() {
    return static_cast<engine::headless::MemoryPrefStore&>(runner.prefs());
  }
  platform::PrefStore& prefs() { return runner.prefs(); }
  int scene() { return runner.scene().buildIndex(); }

  bool Active(const std::string& name) {
    GameObject* g = runner.FindAny(name);
    return g && g->activeInHierarchy();
  }
  template <class T>
  T& One() {
    T* found = runner.scene().FindComponent<T>();
    if (!found) {
      ADD_FAILURE() << "no such component in scene " << scene();
      std::abort();
    }
    return *found;
  }
  template <class T>
  T& Part(const std::string& name) {
    T* c = runner.Get(name).GetComponent<T>();
    if (!c) {
      ADD_FAILURE() << name << " lacks the component";
      std::abort();
    }
    return *c;
  }

  // Taps and then lets the fade run its course, so the next scene has loaded and started.
  void TapAndWait(const std::string& name) {
    ASSERT_TRUE(runner.Tap(name)) << name << " cannot be tapped in scene " << scene();
    runner.Seconds(0.55f);
  }

  // How often the front end's click sounds played so far.
  int Clicks() {
    int n = 0;
    for (const auto& p : runner.audio().played)
      if (p.clip.rfind("menu_click_", 0) == 0) ++n;
    return n;
  }

  // Every object of that name in every loaded scene, active or not.
  std::vector<GameObject*> AllNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (platform::Scene* s : runner.engine().scenes().loadedScenes())
      for (auto& o : s->objects())
        if (o->name == name && !o->destroyed()) out.push_back(o.get());
    return out;
  }
};

}  // namespace front_test
