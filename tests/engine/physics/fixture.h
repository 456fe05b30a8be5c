#pragma once
// Small physics scenes built through the runner, with the real Bullet world behind them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace physics_test {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::GameObject;
using platform::Quat;
using platform::Rigidbody;
using platform::Scene;
using platform::Vec3;

inline app::Runner::Options PhysicsOnly() {
  app::Runner::Options o;
  o.registerScenes = false;
  o.navigation = false;
  return o;
}

// A runner with one fixture scene, loaded from `build`.
class Fixture {
 public:
  explicit Fixture(std::function<void(Scene&)> build) : runner(PhysicsOnly()) {
    runner.engine().scenes().Register(40, "physics fixture", std::move(build));
    runner.engine().scenes().LoadScene(40);
  }
  Scene& scene() { return runner.scene(); }
  GameObject& Get(const std::string& name) { return runner.Get(name); }
  // One fixed step per call of 0.02 s of game time.
  void Steps(int n) { runner.Frames(n, platform::Time::kFixedDeltaTime); }
  void Seconds(float s) { Steps(static_cast<int>(s / platform::Time::kFixedDeltaTime + 0.5f)); }

  bool Ray(Vec3 origin, Vec3 direction, float maxDistance, platform::RaycastHit* hit,
           platform::LayerMask mask = platform::kDefaultRaycastLayers) {
    return platform::physics::Raycast(scene(), origin, direction, hit, maxDistance, mask);
  }
  // The name of what the ray hits first, or "" for nothing.
  std::string RayName(Vec3 origin, Vec3 direction, float maxDistance,
                      platform::LayerMask mask = platform::kDefaultRaycastLayers) {
    platform::RaycastHit hit;
    return Ray(origin, direction, maxDistance, &hit, mask) ? hit.gameObject()->name : "";
  }

  app::Runner runner;
};

// `position` is local to `parent` when there is one.
inline GameObject* Box(Scene& s, const std::string& name, Vec3 position, Vec3 size,
                       platform::Transform* parent = nullptr) {
  GameObject* g = s.CreateGameObject(name, parent);
  g->transform()->SetLocalPosition(position);
  g->AddComponent<BoxCollider>()->SetSize(size);
  return g;
}

// A floor whose top face is at y = 0.
inline GameObject* Floor(Scene& s) {
  return Box(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
}

inline Rigidbody* Body(GameObject* g, bool kinematic, bool gravity = true) {
  auto* rb = g->AddComponent<Rigidbody>();
  rb->SetKinematic(kinematic);
  rb->SetUseGravity(gravity);
  return rb;
}

// Moves its object at a constant world velocity in every physics step.
class Mover : public platform::Behaviour<Mover> {
 public:
  Vec3 velocity;
  void FixedUpdate() override {
    transform()->Translate(velocity * platform::Time::kFixedDeltaTime);
  }
};

// Writes the trigger calls its object receives as "stay:<other>" and "exit:<other>".
class TriggerLog : public platform::Behaviour<TriggerLog> {
 public:
  std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
  void OnTriggerStay(GameObject& other) override { lines->push_back("stay:" + other.name); }
  void OnTriggerExit(GameObject& other) override { lines->push_back("exit:" + other.name); }
  std::vector<std::string> About(const std::string& name) const {
    std::vector<std::string> out;
    for (auto& l : *lines)
      if (l.substr(l.find(':') + 1) == name) out.push_back(l);
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : *lines) n += l == line;
    return n;
  }
};

inline float AngleBetween(Quat a, Quat b) {
  return Quat::Angle(a, b);
}

}  // namespace physics_test
