#pragma once
// Scene wiring by name, as a scene editor's references are: a builder lays its objects out
// first, then fetches what each component must point at by object name. Every name that does
// not resolve is collected, and Done() stops the build with the whole list, so a renamed object
// can never leave a silent null behind.
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui.h"

namespace platform {
class Scene;
}

namespace scenes::front {

class Wiring {
 public:
  explicit Wiring(platform::Scene& scene) : scene_(scene) {}
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;
  ~Wiring();

  // Any object of the scene by name, active or not.
  platform::GameObject* Object(const std::string& name);
  std::vector<platform::GameObject*> Objects(const std::vector<std::string>& names);
  // The component of that type on the named object.
  template <class T>
  T* Get(const std::string& name) {
    platform::GameObject* g = Object(name);
    if (!g) return nullptr;
    T* c = g->GetComponent<T>();
    if (!c) missing_.push_back(name + " (component)");
    return c;
  }
  // The named object's button runs `action` when clicked.
  template <class F>
  void OnClick(const std::string& name, F action) {
    if (auto* b = Get<platform::Button>(name)) b->onClick.AddListener(std::move(action));
  }

  // Aborts the build, naming every reference that did not resolve.
  void Done();

 private:
  platform::Scene& scene_;
  std::vector<std::string> missing_;
  bool done_ = false;
};

}  // namespace scenes::front
