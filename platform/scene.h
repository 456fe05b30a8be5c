#pragma once
// A scene owns its objects; they die together when it unloads. The engine drives a scene
// through the phases of a frame (see Engine::Frame); game code only creates, finds, copies and
// destroys objects and starts sequences.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace platform {

class Engine;
class PhysicsWorld;
class NavWorld;

class Scene : public SequenceScheduler {
 public:
  Scene(Engine& engine, int buildIndex, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() override;

  Engine& engine() const { return engine_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  // False while its builder is still creating objects: nothing is awake yet.
  bool live() const { return live_; }

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Copies `original` with its whole hierarchy and components, unparented (or under `parent`),
  // at a world position and rotation. References between components of the copied hierarchy
  // keep pointing at the original's objects; the game's templates do not rely on more.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  // Takes effect at the end of the frame, with the object's children.
  void Destroy(GameObject* object);

  // Active objects only, first in creation order; these look in this scene alone (the engine's
  // finds look in every loaded scene).
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // Any object, active or not; for tests and scene wiring.
  GameObject* FindAny(const std::string& name) const;

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Every component of this type (or derived from it), active or not, in creation order. The
  // scene keeps one list per type asked for, so a walk sees only those.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    const TypeList& list = ListOf<T>();
    // By index: a callback that adds a component (listed at the end) does not upset the walk.
    for (size_t i = 0; i < list.cast.size(); ++i) f(*static_cast<T*>(list.cast[i]));
  }
  // The first component of this type in the scene, active or not; nullptr when there is none.
  template <class T>
  T* FindComponent() const {
    const TypeList& list = ListOf<T>();
    return list.cast.empty() ? nullptr : static_cast<T*>(list.cast.front());
  }

  PhysicsWorld* physics() const { return physics_.get(); }
  NavWorld* nav() const { return nav_.get(); }

  // SequenceScheduler
  double GameTime() const override;
  double RealTime() const override;
  int FrameCount() const override;

  // ---- engine side ----
  void SetBackends(std::unique_ptr<PhysicsWorld> physics, std::unique_ptr<NavWorld> nav);
  void Activate();  // the builder is done: wake everything that is active
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunCoroutines();
  void RunLateUpdate();
  void FlushDestroys();
  // Moves a root object with its subtree into `target` (objects that survive scene loads).
  void MoveRootTo(GameObject* root, Scene& target);
  void StartSequence(Component* owner, Sequence sequence);
  void StopSequences(const Component* owner);
  int runningSequences() const;

 private:
  friend class Collider;
  friend class Component;
  friend class GameObject;
  friend class PhysicsBackend;
  friend class Rigidbody;
  friend class Transform;
  // What changed in this scene, counted, so that a backend compares numbers instead of looking
  // over every component each frame. Backends read them through PhysicsBackend.
  struct Changes {
    unsigned long long transforms = 0;         // any transform's pose, parent or active state
    unsigned long long physicsPopulation = 0;  // a collider or a body came, or objects moved in
    unsigned long long colliders = 0;          // a collider's shape, trigger or enabled state
    unsigned long long bodies = 0;             // a body's mode or enabled state
    unsigned long long velocities = 0;         // a velocity the game set
    unsigned long long starts = 0;  // something that decides whether a component may start
  };
  // A component came, was switched, an object's active state changed, or one is on its way out.
  void NoteStartChange() { ++changes_.starts; }
  void NoteStructureChange();
  // A transform's world pose changed, and it was up to date before: a physics world takes the
  // list of them to mirror only those (a transform it has brought up to date is listed again on
  // its next change).
  void NoteMoved(Transform* t) {
    if (!physics_ || t->listedMoved_) return;
    t->listedMoved_ = true;
    moved_.push_back(t);
  }
  void UnlistMoved(Transform* t);
  struct Running {
    Component* owner;
    std::weak_ptr<char> alive;
    Sequence::Handle handle;
    // Stopped while some sequence was executing: never resumed again, freed once none is.
    bool stopped = false;
  };
  struct PendingDestroy {
    GameObject* object;
    std::weak_ptr<char> alive;  // the object may go with its parent before its turn
  };
  // The components of one type, as the cast to it returned them, in the order of components_.
  struct TypeList {
    void* (*as)(Component*) = nullptr;  // the component as a T*, or nullptr
    std::vector<Component*> items;
    std::vector<void*> cast;  // items[i] as a T*
  };
  static size_t NextTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
  }
  template <class T>
  const TypeList& ListOf() const {
    const size_t slot = TypeSlot<T>();
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    if (!typeLists_[slot])
      typeLists_[slot] = BuildTypeList(+[](Component* c) -> void* { return ComponentCast<T>(c); });
    return *typeLists_[slot];
  }
  std::unique_ptr<TypeList> BuildTypeList(void* (*as)(Component*)) const;
  // Adds to (or takes out of) components_, the phase lists and every type list.
  void List(Component* c);
  template <class Pred>
  void Unlist(Pred gone);
  // Resumes `index` of running_ and frees it if it finished or was stopped meanwhile.
  void Resume(size_t index);
  // FixedUpdate, Update or LateUpdate of every component that may run now, in creation order.
  void RunPhase(const std::vector<Component*>& list, void (Component::*phase)());
  void FreeStopped();
  void Register(Component* c);
  void Awaken(GameObject* object);  // Awake + OnEnable for an object that just became active
  void SendDisable(GameObject* object);
  // OnDisable then OnDestroy of every component, children first: a destroy and an unload end
  // objects alike.
  void SendEndings(GameObject* object);
  GameObject* CloneTree(const GameObject& src, Transform* parent);
  void DestroyNow(GameObject* object);

  Engine& engine_;
  int buildIndex_;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Those that override FixedUpdate, Update and LateUpdate: a phase calls no one else.
  std::vector<Component*> fixedUpdates_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by TypeSlot
  std::vector<Component*> pendingStart_;
  std::vector<Component*> phaseWalk_;  // RunPhase's copy, kept for its capacity
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<Running> running_;
  bool anyStopped_ = false;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavWorld> nav_;
  Changes changes_;
  std::vector<Transform*> moved_;
  // A scene full of inactive objects keeps their components waiting to start; they are looked
  // over again only once something that could let one start has changed.
  unsigned long long startsLookedAt_ = ~0ull;
};

}  // namespace platform
