#pragma once
// Scene wiring by name, the way a scene editor's references work, failing loudly: a builder
// names the objects its components point at (tables of {field, object name}) and the buttons it
// binds, and every name that does not resolve is collected. Check() then fails the build with
// one WiringError that lists all of them, so a misspelt or removed object shows up as a scene
// that refuses to load with the names in the log, never as a null pointer found in play.
//
//   scenes::Wiring wiring(scene);
//   wiring.Resolve(*loader, {{&LoaderManager::Plank, "Plank"},
//                            {&LoaderManager::Mallet_Light1, "Mallet_Light1"}});  // a component
//   wiring.Bind("Resume", [gm] { gm->Resume(); });
//   wiring.Check();  // at the end of the builder
//
// A field may be a GameObject*, a Transform* (the named object's transform) or a pointer to any
// component type (the first such component on the named object; an object without one counts as
// missing). Look-ups see every object of the scene, active or not, first in creation order.
//
// How a failed build surfaces: the builder throws WiringError out of its SceneBuilder; the scene
// manager logs "Scene <name> (build index <i>) couldn't be built: <message>" and abandons that
// load, keeping the scene that was running (see SceneManager::LoadScene).
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace scenes {

class WiringError : public std::runtime_error {
 public:
  WiringError(const std::string& scene, std::vector<std::string> missing);
  // One entry per unresolved reference: the object's name, and what was wanted of it when the
  // object exists but lacks it.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::vector<std::string> missing_;
};

class Wiring;

// One row of a wiring table: a field of Owner and the name of the object it points at.
template <class Owner>
struct Ref {
  template <class T>
  Ref(T* Owner::*field, const char* objectName);

  const char* name;
  std::function<void(Wiring&, Owner&)> resolve;
};

class Wiring {
 public:
  explicit Wiring(platform::Scene& scene) : scene_(scene) {}
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;

  platform::Scene& scene() const { return scene_; }

  // The named object; nullptr, and noted as missing, when the scene has none.
  platform::GameObject* Object(std::string_view name);
  // The named object's T: the object itself, its transform, or its first component of type T.
  // nullptr, and noted, when either is missing.
  template <class T>
  T* Get(std::string_view name);

  // Sets every field of `owner` from its table.
  template <class Owner>
  void Resolve(Owner& owner, std::initializer_list<Ref<Owner>> table) {
    for (const Ref<Owner>& r : table) r.resolve(*this, owner);
  }
  template <class Owner, class Table>
  void Resolve(Owner& owner, const Table& table) {
    for (const Ref<Owner>& r : table) r.resolve(*this, owner);
  }

  // Adds `operation` to the click of the button on the named object; a missing object, or one
  // without a button, is noted.
  void Bind(std::string_view buttonName, std::function<void()> operation);

  // Notes something missing in the builder's own words (a reference it checks by other means).
  void NoteMissing(std::string what) { missing_.push_back(std::move(what)); }

  bool ok() const { return missing_.empty(); }
  const std::vector<std::string>& missing() const { return missing_; }
  // Throws one WiringError naming everything noted so far; does nothing when all resolved.
  void Check() const;

 private:
  static std::string TypeName(const std::type_info& type);

  platform::Scene& scene_;
  std::vector<std::string> missing_;
};

template <class T>
T* Wiring::Get(std::string_view name) {
  platform::GameObject* g = Object(name);
  if (!g) return nullptr;
  if constexpr (std::is_same_v<T, platform::GameObject>) {
    return g;
  } else if constexpr (std::is_same_v<T, platform::Transform>) {
    return g->transform();
  } else {
    static_assert(std::is_base_of_v<platform::Component, T>,
                  "a wired field points at an object, a transform or a component");
    T* c = g->GetComponent<T>();
    if (!c) NoteMissing(std::string(name) + " (no " + TypeName(typeid(T)) + ")");
    return c;
  }
}

template <class Owner>
template <class T>
Ref<Owner>::Ref(T* Owner::*field, const char* objectName)
    : name(objectName), resolve([field, objectName](Wiring& w, Owner& owner) {
        owner.*field = w.Get<T>(objectName);
      }) {}

}  // namespace scenes
