/*
 * Each callback adds one "id:callback" entry to a list that recorders and the test share, so the
 * order across objects is kept; tests compare the list whole or count exact entries.
 */
#pragma once
// A component that writes its callbacks into a shared journal, for lifecycle tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

class Recorder : public platform::Behaviour<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal j, std::string id) : journal(std::move(j)), id(std::move(id)) {}
  Journal journal;
  std::string id;
  // When false, the three per-frame callbacks are left out and the one-off ones still recorded.
  bool recordFrames = true;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) {
    // Without a journal, as after default construction, callbacks are dropped.
    if (journal) journal->push_back(id + ":" + what);
  }
};

inline int CountOf(const Journal& j, const std::string& entry) {
  int n = 0;
  // Whole entries are compared, so "kid:Awake" does not count "grandkid:Awake"; `j` must not be
  // null.
  for (auto& e : *j) n += e == entry;
  return n;
}

}  // namespace platform_test
