#include "platform/scene_manager.h"

#include "platform/engine.h"

namespace platform {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = std::make_unique<Scene>(engine, -1, "DontDestroyOnLoad");
  persistent_->Activate();
}

SceneManager::~SceneManager() {
  UnloadAll();
}

void SceneManager::UnloadAll() {
  active_.reset();
  persistent_.reset();
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

std::vector<int> SceneManager::RegisteredIndices() const {
  std::vector<int> out;
  for (auto& [i, e] : builders_) out.push_back(i);
  return out;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!builders_.count(buildIndex)) {
    engine_.log().Write("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build");
    return;
  }
  // During a frame (or while another scene is being built, or from inside a sequence, whose
  // scene must outlive its step) the load waits for the frame's end.
  if (engine_.inFrame() || loading_ || engine_.sequencesExecuting_ > 0) {
    pending_ = buildIndex;
    return;
  }
  DoLoad(buildIndex);
}

void SceneManager::DoLoad(int buildIndex) {
  loading_ = true;
  auto& entry = builders_.at(buildIndex);
  // The new scene is built beside the old one and only then takes its place, so that a builder
  // that fails (its wiring names objects that are not there, say) leaves the running scene as
  // it was. Building wakes nothing, so the old scene's objects still die before the new ones
  // wake, as a load always did.
  auto next = std::make_unique<Scene>(engine_, buildIndex, entry.name);
  engine_.EquipScene(*next);
  try {
    entry.builder(*next);
  } catch (const std::exception& e) {
    loading_ = false;
    engine_.log().Write("Scene " + entry.name + " (build index " + std::to_string(buildIndex) +
                        ") couldn't be built: " + e.what());
    return;
  }
  active_.reset();  // the old scene's objects die together
  active_ = std::move(next);
  active_->Activate();
  loading_ = false;
}

bool SceneManager::ApplyPendingLoad() {
  bool loaded = false;
  // A scene whose wake-up asks for another load gets it at once, not a frame later.
  for (int guard = 0; pending_ && guard < 8; ++guard) {
    int index = *pending_;
    pending_.reset();
    DoLoad(index);
    loaded = true;
  }
  return loaded;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene() == persistent_.get()) return;
  root->scene()->MoveRootTo(root, *persistent_);
}

GameObject* SceneManager::Find(const std::string& name) const {
  if (active_)
    if (GameObject* g = active_->Find(name)) return g;
  return persistent_ ? persistent_->Find(name) : nullptr;
}

GameObject* SceneManager::FindWithTag(const std::string& tag) const {
  if (active_)
    if (GameObject* g = active_->FindWithTag(tag)) return g;
  return persistent_ ? persistent_->FindWithTag(tag) : nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  loadedScenes(&out);
  return out;
}

void SceneManager::loadedScenes(std::vector<Scene*>* out) const {
  out->clear();
  if (persistent_) out->push_back(persistent_.get());
  if (active_) out->push_back(active_.get());
}

}  // namespace platform
