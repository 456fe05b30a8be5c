#pragma once
// The base of every behaviour attached to a GameObject.
//
// Lifecycle, as level designers expect it:
// - Awake(): once, when its object is first active in the hierarchy (for a built scene: after
//   the builder has set every field, before anything starts);
// - OnEnable()/OnDisable(): whenever it becomes active-and-enabled or stops being so;
// - Start(): once, before its first FixedUpdate or Update;
// - FixedUpdate(): every physics step; Update(): every frame; LateUpdate(): after animation;
//   all three only while it is enabled and its object is active in the hierarchy;
// - OnDestroy(): when its object is destroyed or its scene unloads.
//
// Components are copyable (Instantiate copies whole hierarchies): derive through
// Behaviour<Derived> (or Behaviour<Derived, Base>) to get Clone() for free.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/handle.h"
#include "platform/sequence.h"

namespace platform {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual std::unique_ptr<Component> Clone() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Starts a timed sequence owned by this component; it runs at once up to its first wait.
  void StartCoroutine(Sequence sequence);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Trigger zones: every physics step while `other` stays inside a trigger on this object (or
  // this object's body stays inside another's trigger), and once when it leaves.
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  // The app lost (true) or regained (false) the foreground; every held pointer was let go and
  // every sound holds before this is heard (see Engine::ApplicationPause).
  virtual void OnApplicationPause(bool /*paused*/) {}

  const Lifetime& lifetime() const { return lifetime_; }

  // Which of the frame's phases this type overrides; the scene calls a component only for those.
  enum Phases : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
  virtual unsigned OverriddenPhases() const { return kAllPhases; }

 protected:
  // Backends react to enable changes (a collider leaves the world, say).
  virtual void OnEnabledChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableSent_ = false;
  Lifetime lifetime_;
};

// dynamic_cast<T*>(c), remembered per concrete type: a failed cast compares type names down the
// whole hierarchy, and the answer for one concrete type never changes (a complete object of a
// type has its bases always at the same places).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
  static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
  const std::type_info* type = &typeid(*c);
  auto it = known.find(type);
  if (it == known.end()) {
    T* t = dynamic_cast<T*>(c);
    it = known.emplace(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNot)
             .first;
  }
  return it->second == kNot ? nullptr
                            : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned OverriddenPhases() const override {
    // A type derived further without a Behaviour of its own may override what Derived does not.
    if (typeid(*this) != typeid(Derived)) return Component::kAllPhases;
    using Plain = void (Component::*)();
    return (std::is_same_v<decltype(&Derived::FixedUpdate), Plain> ? 0u : Component::kFixedUpdate) |
           (std::is_same_v<decltype(&Derived::Update), Plain> ? 0u : Component::kUpdate) |
           (std::is_same_v<decltype(&Derived::LateUpdate), Plain> ? 0u : Component::kLateUpdate);
  }
};

}  // namespace platform
