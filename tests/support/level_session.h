#pragma once
// A headless session in the real level: boots build index 4 or 5 through the runner, finds the
// level's components, and aims the main camera the way a test seam may (placing the camera or
// the avatar directly); everything else goes through the prompts the focus ray shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/runner/runner.h"
#include "engine/headless/headless_services.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/player.h"
#include "game/level/gmanager.h"
#include "game/level/timer.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/level/level_builder.h"
#include "tests/support/scene_probe.h"

namespace level_test {

using platform::GameObject;
using platform::Vec3;

class LevelSession {
 public:
  app::Runner runner;

  engine::headless::MemoryPrefStore& store() {
    return static_cast<engine::headless::MemoryPrefStore&>(runner.prefs());
  }

  // A level that fails to build (its wiring names objects that are not there) stops the test
  // here, with the scene manager's message naming them.
  void Boot(int index = scenes::level::kFirstPersonIndex) {
    runner.Boot(index);
    platform::Scene* loaded = runner.engine().scenes().activeScene();
    if (!loaded || loaded->buildIndex() != index) {
      const auto& lines = runner.log().Lines();
      ADD_FAILURE() << "build index " << index << " did not load: "
                    << (lines.empty() ? std::string("(nothing logged)") : lines.back());
      std::abort();
    }
  }

  template <class T>
  T& One() {
    T* found = runner.scene().FindComponent<T>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  game::InventoryManager& inventory() { return One<game::InventoryManager>(); }
  game::Player& focus() { return One<game::Player>(); }
  game::Gmanager& gmanager() { return One<game::Gmanager>(); }

  GameObject& Get(const std::string& name) { return runner.Get(name); }
  // A component the named object must carry; the test stops here when it does not.
  template <class T>
  T& Part(const std::string& name) {
    T* c = Get(name).GetComponent<T>();
    if (!c) {
      ADD_FAILURE() << name << " lacks the component";
      std::abort();
    }
    return *c;
  }
  template <class T>
  static T& Part(const GameObject& g) {
    T* c = g.GetComponent<T>();
    if (!c) {
      ADD_FAILURE() << g.name << " lacks the component";
      std::abort();
    }
    return *c;
  }
  bool Active(const std::string& name) {
    GameObject* g = runner.FindAny(name);
    return g && g->activeInHierarchy();
  }

  platform::Camera& camera() {
    platform::Camera* c = platform::Camera::Main(runner.scene());
    EXPECT_NE(c, nullptr);
    return *c;
  }

  // Puts the camera at `eye` looking at `at`, then plays one frame: the focus ray of that frame
  // starts there. (Camera control may turn it back afterwards; each look re-aims.)
  void LookFrom(Vec3 eye, Vec3 at) {
    platform::Transform* t = camera().transform();
    t->SetPosition(eye);
    t->SetRotation(platform::Quat::LookRotation((at - eye).Normalized()));
    runner.Frames(1);
  }
  // Looks at the centre of the named object from `distance` away, coming from `side`.
  void Look(const std::string& name, Vec3 side, float distance = 1.5f) {
    GameObject* g = runner.Find(name);
    ASSERT_NE(g, nullptr) << name;
    Vec3 c = testing_support::CentreOf(*g);
    LookFrom(c + side.Normalized() * distance, c);
  }
  // Looks at an item lying on the floor, from above and in front, as a player standing by it.
  void LookDownAt(const std::string& name) { Look(name, {0, 1.2f, -0.9f}); }
  void LookDownAt(GameObject& item) {
    Vec3 c = testing_support::CentreOf(item);
    LookFrom(c + Vec3{0, 1.2f, -0.9f}.Normalized() * 1.5f, c);
  }

  // Puts the avatar (the player's root) at a floor point.
  void StandAt(Vec3 feet) {
    GameObject* player = runner.FindAny("Player");
    ASSERT_NE(player, nullptr);
    player->transform()->SetPosition(feet);
  }
  Vec3 Feet() { return inventory().Tumbo->position(); }

  // Walks up to a floor item (test seam: the avatar is placed next to it), looks at it and
  // takes it through its pick prompt.
  bool Take(const std::string& itemName, const std::string& prompt) {
    GameObject* item = runner.Find(itemName);
    if (!item) return false;
    return TakeObject(*item, prompt);
  }
  bool TakeObject(GameObject& item, const std::string& prompt) {
    StandAt(item.transform()->position() + Vec3{0, 0, -0.8f});
    LookDownAt(item);
    return runner.Tap(prompt);
  }

  // Every object tagged `tag` in the active scene, active or not.
  std::vector<GameObject*> Tagged(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : runner.scene().objects())
      if (o->tag == tag) out.push_back(o.get());
    return out;
  }
};

}  // namespace level_test
