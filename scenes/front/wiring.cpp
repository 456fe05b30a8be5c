/*
 * Looks up scene objects by name and stops the program if one was missing. Object() notes a failed
 * name and returns null, so the caller can go on collecting misses. Done(), or the destructor if
 * it was not called, reports them in one line and aborts.
 */
#include "scenes/front/wiring.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/scene.h"

namespace scenes::front {

Wiring::~Wiring() {
  if (!done_) Done();
}

platform::GameObject* Wiring::Object(const std::string& name) {
  platform::GameObject* g = scene_.FindAny(name);
  if (!g) missing_.push_back(name);
  return g;
}

std::vector<platform::GameObject*> Wiring::Objects(const std::vector<std::string>& names) {
  std::vector<platform::GameObject*> out;
  out.reserve(names.size());
  // A missing name leaves a null in its place, so positions still match the names.
  for (const std::string& n : names) out.push_back(Object(n));
  return out;
}

void Wiring::Done() {
  done_ = true;
  if (missing_.empty()) return;
  std::string list;
  for (const std::string& m : missing_) list += (list.empty() ? "" : ", ") + m;
  const std::string line = "Scene \"" + scene_.name() + "\" cannot be wired; missing: " + list;
  scene_.engine().log().Write(line);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::abort();
}

}  // namespace scenes::front
