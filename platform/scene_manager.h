#pragma once
// Scenes are loaded by build index only. A load asked for during a frame takes effect at the end
// of that frame (the rest of the frame's work still happens); objects marked to survive loads
// live in a scene of their own that is never unloaded.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace platform {

class Engine;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(int buildIndex, std::string name, SceneBuilder builder);
  bool IsRegistered(int buildIndex) const { return builders_.count(buildIndex) != 0; }
  std::vector<int> RegisteredIndices() const;

  // A builder that throws (its wiring names an object that is not there, say) fails the load:
  // the message is logged, the half-built scene is dropped and the running scene stays.
  void LoadScene(int buildIndex);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  std::optional<int> pendingLoad() const { return pending_; }

  // Keeps the object's root with its children alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Active objects of every loaded scene: the active scene first, then the surviving objects.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<Scene*> loadedScenes() const;
  // The same list into `out`, which keeps its room: the engine's frame asks every frame.
  void loadedScenes(std::vector<Scene*>* out) const;

  // Engine side: runs a pending load, if any. Returns whether a scene was loaded.
  bool ApplyPendingLoad();
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  void DoLoad(int buildIndex);

  Engine& engine_;
  std::map<int, Entry> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::optional<int> pending_;
  bool loading_ = false;
};

}  // namespace platform
