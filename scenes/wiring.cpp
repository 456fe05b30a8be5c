/*
 * Resolves scene objects by name and gathers the failures instead of stopping at the first.
 * Object() and Bind() add to one list of missing names, and Check() turns that list into a single
 * exception, so it has to run after the last look-up.
 */
#include "scenes/wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/ui.h"

namespace scenes {

namespace {

std::string Listed(const std::string& scene, const std::vector<std::string>& missing) {
  std::string text =
      "scene " + scene + " names " + std::to_string(missing.size()) +
      (missing.size() == 1 ? " object that is not there: " : " objects that are not there: ");
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i) text += ", ";
    text += missing[i];
  }
  return text;
}

}  // namespace

// The base class is initialised first, so the message is composed before the list is moved into
// the member.
WiringError::WiringError(const std::string& scene, std::vector<std::string> missing)
    : std::runtime_error(Listed(scene, missing)), missing_(std::move(missing)) {}

platform::GameObject* Wiring::Object(std::string_view name) {
  platform::GameObject* g = scene_.FindAny(std::string(name));
  if (!g) NoteMissing(std::string(name));
  return g;
}

void Wiring::Bind(std::string_view buttonName, std::function<void()> operation) {
  if (auto* button = Get<platform::Button>(buttonName))
    button->onClick.AddListener(std::move(operation));
}

void Wiring::Check() const {
  if (!missing_.empty()) throw WiringError(scene_.name(), missing_);
}

std::string Wiring::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace scenes
