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
#include <utility>
#include <vector>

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
  // kTriggerEvents: it overrides OnTriggerStay or OnTriggerExit.
  enum Phases : unsigned {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kTriggerEvents = 8,
    kAllPhases = 15
  };
  virtual unsigned OverriddenPhases() const { return kAllPhases; }
  // Whether its type hears trigger zones at all: a zone's every step would otherwise call each
  // component of both objects, and most of them do nothing with it. Asked of the type once.
  bool HearsTriggers() const {
    if (!phasesKnown_) {
      phases_ = OverriddenPhases();
      phasesKnown_ = true;
    }
    return (phases_ & kTriggerEvents) != 0;
  }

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
  mutable bool phasesKnown_ = false;
  mutable unsigned char phases_ = 0;
  Lifetime lifetime_;
};

namespace detail {

// Where a base sits in each concrete type seen so far, or kNot. Open addressing on the
// type_info's address: a cast asked every frame for every component of a level is one multiply
// and, almost always, one probe, where a node map paid a division and a pointer chase.
class CastOffsets {
 public:
  static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;

  bool Find(const std::type_info* type, std::ptrdiff_t* offset) const {
    if (slots_.empty()) return false;
    for (std::size_t i = Home(type);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.type == type) {
        *offset = s.offset;
        return true;
      }
      if (!s.type) return false;
    }
  }

  void Add(const std::type_info* type, std::ptrdiff_t offset) {
    // At most half full, so a probe ends soon.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(type);
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask_;
    if (!slots_[i].type) ++count_;
    slots_[i] = {type, offset};
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };

  std::size_t Home(const std::type_info* type) const {
    return static_cast<std::size_t>(
               (reinterpret_cast<std::uintptr_t>(type) * std::uint64_t{0x9E3779B97F4A7C15}) >>
               shift_) &
           mask_;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    int bits = 0;
    while ((std::size_t{1} << bits) < size) ++bits;
    shift_ = 64 - bits;
    count_ = 0;
    for (const Slot& s : old)
      if (s.type) Add(s.type, s.offset);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 63;
  std::size_t count_ = 0;
};

}  // namespace detail

// dynamic_cast<T*>(c), remembered per concrete type: a failed cast compares type names down the
// whole hierarchy, and the answer for one concrete type never changes (a complete object of a
// type has its bases always at the same places).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  static thread_local detail::CastOffsets known;
  const std::type_info* type = &typeid(*c);
  std::ptrdiff_t offset;
  if (!known.Find(type, &offset)) {
    T* t = dynamic_cast<T*>(c);
    offset =
        t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastOffsets::kNot;
    known.Add(type, offset);
  }
  return offset == detail::CastOffsets::kNot
             ? nullptr
             : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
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
    using Heard = void (Component::*)(GameObject&);
    constexpr bool hears = !std::is_same_v<decltype(&Derived::OnTriggerStay), Heard> ||
                           !std::is_same_v<decltype(&Derived::OnTriggerExit), Heard>;
    return (std::is_same_v<decltype(&Derived::FixedUpdate), Plain> ? 0u : Component::kFixedUpdate) |
           (std::is_same_v<decltype(&Derived::Update), Plain> ? 0u : Component::kUpdate) |
           (std::is_same_v<decltype(&Derived::LateUpdate), Plain> ? 0u : Component::kLateUpdate) |
           (hears ? Component::kTriggerEvents : 0u);
  }
};

}  // namespace platform
