#include "platform/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/nav_backend.h"
#include "platform/physics_backend.h"

namespace platform {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {
  NoteStructureChange();
}

void Scene::NoteStructureChange() {
  ++engine_.structureVersion_;
}

Scene::~Scene() {
  // Sequences first: their frames may hold pointers into the objects.
  auto endSequences = [this] {
    for (auto& r : running_)
      if (r.handle) r.handle.destroy();
    running_.clear();
  };
  endSequences();
  if (live_) {
    // Nothing wakes any more; every object ends as a destroyed one does, root by root in
    // creation order.
    live_ = false;
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (!o->transform_.parent_) roots.push_back(o.get());
    for (GameObject* root : roots) SendEndings(root);
    endSequences();  // any that those callbacks started
  }
  NoteStructureChange();
  // Backends mirror components; let them go before the components do.
  nav_.reset();
  physics_.reset();
  components_.clear();
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  typeLists_.clear();
  objects_.clear();
}

void Scene::SetBackends(std::unique_ptr<PhysicsWorld> physics, std::unique_ptr<NavWorld> nav) {
  physics_ = std::move(physics);
  nav_ = std::move(nav);
}

double Scene::GameTime() const {
  return engine_.time().time();
}
double Scene::RealTime() const {
  return engine_.time().unscaledTime();
}
int Scene::FrameCount() const {
  return engine_.time().frameCount();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  NoteStructureChange();
  GameObject* g = objects_.back().get();
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return g;
}

size_t Scene::NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

std::unique_ptr<Scene::TypeList> Scene::BuildTypeList(void* (*as)(Component*)) const {
  auto list = std::make_unique<TypeList>();
  list->as = as;
  for (Component* c : components_)
    if (void* t = as(c)) {
      list->items.push_back(c);
      list->cast.push_back(t);
    }
  return list;
}

void Scene::List(Component* c) {
  NoteStructureChange();
  components_.push_back(c);
  const unsigned phases = c->OverriddenPhases();
  if (phases & Component::kFixedUpdate) fixedUpdates_.push_back(c);
  if (phases & Component::kUpdate) updates_.push_back(c);
  if (phases & Component::kLateUpdate) lateUpdates_.push_back(c);
  for (auto& list : typeLists_)
    if (list)
      if (void* t = list->as(c)) {
        list->items.push_back(c);
        list->cast.push_back(t);
      }
}

template <class Pred>
void Scene::Unlist(Pred gone) {
  NoteStructureChange();
  for (auto* v : {&components_, &fixedUpdates_, &updates_, &lateUpdates_})
    v->erase(std::remove_if(v->begin(), v->end(), gone), v->end());
  for (auto& list : typeLists_) {
    if (!list) continue;
    size_t kept = 0;
    for (size_t i = 0; i < list->items.size(); ++i)
      if (!gone(list->items[i])) {
        list->items[kept] = list->items[i];
        list->cast[kept] = list->cast[i];
        ++kept;
      }
    list->items.resize(kept);
    list->cast.resize(kept);
  }
}

void Scene::UnlistMoved(Transform* t) {
  if (!t->listedMoved_) return;
  t->listedMoved_ = false;
  moved_.erase(std::remove(moved_.begin(), moved_.end(), t), moved_.end());
}

void Scene::Register(Component* c) {
  NoteStartChange();
  if (ComponentCast<Collider>(c) || ComponentCast<Rigidbody>(c)) ++changes_.physicsPopulation;
  List(c);
  pendingStart_.push_back(c);
}

void Scene::Activate() {
  live_ = true;
  NoteStartChange();
  // Every object is complete now: wake them in creation order, as a loaded scene does.
  // Over a copy: an Awake may move its object to the scene that survives loads (the menu
  // music does), which takes it out of this list and would skip the object after it.
  std::vector<GameObject*> built;
  built.reserve(objects_.size());
  for (auto& o : objects_) built.push_back(o.get());
  for (GameObject* g : built)
    if (g->activeInHierarchy_) Awaken(g);
}

void Scene::Awaken(GameObject* object) {
  // Index loop: an Awake may add components to the same object.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (!object->activeInHierarchy_) return;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->onEnableSent_ && object->activeInHierarchy_) {
      c->onEnableSent_ = true;
      c->OnEnable();
    }
  }
}

void Scene::SendDisable(GameObject* object) {
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->onEnableSent_) {
      c->onEnableSent_ = false;
      c->OnDisable();
    }
  }
}

void Scene::SendEndings(GameObject* object) {
  // Last child first, as a destroy takes them; a snapshot, since the callbacks may reparent.
  const std::vector<Transform*> children = object->transform_.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) SendEndings((*it)->gameObject());
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->onEnableSent_) {
      c->onEnableSent_ = false;
      c->OnDisable();
    }
    if (c->awoken_) {
      c->awoken_ = false;  // owes no second OnDestroy
      c->OnDestroy();
    }
  }
}

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent) {
  GameObject* copy = CreateGameObject(src.name, parent);
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->activeSelf_ = src.activeSelf_;
  copy->activeInHierarchy_ =
      src.activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  copy->transform_.localPosition_ = src.transform_.localPosition_;
  copy->transform_.localRotation_ = src.transform_.localRotation_;
  copy->transform_.localScale_ = src.transform_.localScale_;
  for (auto& c : src.components_) {
    std::unique_ptr<Component> clone = c->Clone();
    clone->owner_ = copy;
    clone->awoken_ = clone->started_ = clone->onEnableSent_ = false;
    Component* raw = clone.get();
    copy->components_.push_back(std::move(clone));
    if (raw->HearsTriggers()) ++copy->triggerHearers_;
    Register(raw);
  }
  for (Transform* child : src.transform_.children())
    CloneTree(*child->gameObject(), &copy->transform_);
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
  GameObject* copy = CloneTree(original, parent);
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  ++changes_.transforms;
  if (live_) {
    // Wake the copied subtree top-down, like a freshly loaded object.
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeInHierarchy_) continue;
      Awaken(g);
      for (auto it = g->transform_.children().rbegin(); it != g->transform_.children().rend(); ++it)
        stack.push_back((*it)->gameObject());
    }
  }
  return copy;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back({object, object->lifetime().Token()});
  NoteStartChange();
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::FindAny(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

void Scene::RunStarts() {
  if (pendingStart_.empty() || startsLookedAt_ == changes_.starts) return;
  // Taken before the pass: whatever the starts themselves change brings another pass.
  startsLookedAt_ = changes_.starts;
  // A Start may create objects; those start on the next pass.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  std::vector<Component*> later;
  for (Component* c : batch) {
    if (c->started_ || c->owner_->destroyPending_) continue;
    if (!c->isActiveAndEnabled() || !c->awoken_) {
      later.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  pendingStart_.insert(pendingStart_.begin(), later.begin(), later.end());
}

void Scene::RunPhase(const std::vector<Component*>& list, void (Component::*phase)()) {
  // Over a copy: a call may wake an object that leaves for the surviving scene in its Awake (the
  // menu music does), which takes its components out of this list mid-walk. One that left is
  // called by its new scene, not here; one that came during the walk waits for the next phase.
  phaseWalk_.assign(list.begin(), list.end());
  for (Component* c : phaseWalk_)
    if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && c->owner_->scene_ == this)
      (c->*phase)();
}

void Scene::RunFixedUpdate() {
  RunPhase(fixedUpdates_, &Component::FixedUpdate);
}

void Scene::RunUpdate() {
  RunPhase(updates_, &Component::Update);
}

void Scene::RunLateUpdate() {
  RunPhase(lateUpdates_, &Component::LateUpdate);
}

void Scene::StartSequence(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  h.promise().scheduler = this;
  // Listed before it first runs, so that a stop from inside that first run finds it.
  running_.push_back({owner, owner->lifetime().Token(), h});
  Resume(running_.size() - 1);
}

void Scene::Resume(size_t index) {
  Sequence::Handle h = running_[index].handle;
  {
    struct Executing {
      int& count;
      explicit Executing(int& c) : count(c) { ++count; }
      ~Executing() { --count; }
    } executing(engine_.sequencesExecuting_);
    h.resume();
  }
  // The resumed code may have started sequences (running_ grew), stopped this one, or taken it
  // with its object to the surviving scene (the entry here is then empty).
  Running& r = running_[index];
  if (r.handle && (h.done() || r.stopped)) {
    h.destroy();
    r.handle = {};
  }
  if (anyStopped_ && engine_.sequencesExecuting_ == 0) FreeStopped();
}

void Scene::FreeStopped() {
  anyStopped_ = false;
  for (auto& r : running_) {
    if (r.handle && r.stopped) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Scene::StopSequences(const Component* owner) {
  const bool executing = engine_.sequencesExecuting_ > 0;
  for (auto& r : running_) {
    if (!r.handle || r.owner != owner) continue;
    if (executing) {
      // This one may be the frame that asked: it runs on to its next wait and is freed then.
      r.stopped = true;
      anyStopped_ = true;
    } else {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

int Scene::runningSequences() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const Running& r) {
    return bool(r.handle) && !r.stopped;
  }));
}

void Scene::RunCoroutines() {
  using Wait = Sequence::promise_type::Wait;
  const double now = GameTime();
  const double real = RealTime();
  const int frame = FrameCount();
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Running& r = running_[i];
    if (!r.handle) continue;
    // A sequence ends with its object: deactivated, destroyed or unloaded. One that came from
    // another scene may have finished there in the step that brought it here.
    if (r.stopped || r.handle.done() || r.alive.expired() || !r.owner->owner_->activeInHierarchy_ ||
        r.owner->owner_->destroyPending_) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Wait::None:
        ready = true;
        break;
      case Wait::Frame:
        ready = frame >= p.resumeFrame;
        break;
      case Wait::GameSeconds:
        ready = now >= p.resumeAt;
        break;
      case Wait::RealSeconds:
        ready = real >= p.resumeAt;
        break;
      case Wait::Until:
        ready = p.until && p.until();
        break;
    }
    if (!ready) continue;
    p.wait = Wait::None;
    p.until = nullptr;
    Resume(i);
  }
  if (anyStopped_) FreeStopped();
  running_.erase(
      std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return !r.handle; }),
      running_.end());
}

void Scene::DestroyNow(GameObject* object) {
  // Children first, then the object itself.
  while (!object->transform_.children().empty())
    DestroyNow(object->transform_.children().back()->gameObject());
  for (auto& c : object->components_) {
    StopSequences(c.get());
    if (c->onEnableSent_) {
      c->onEnableSent_ = false;
      c->OnDisable();
    }
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
    if (physics_) physics_->Forget(c.get());
    if (nav_) nav_->Forget(c.get());
  }
  object->transform_.Detach();
  UnlistMoved(&object->transform_);
  std::unordered_map<Component*, bool> gone;
  for (auto& c : object->components_) gone[c.get()] = true;
  auto dead = [&](Component* c) { return gone.count(c) != 0; };
  Unlist(dead);
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                      pendingStart_.end());
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  if (it != objects_.end()) objects_.erase(it);
  ++changes_.transforms;
  NoteStructureChange();
}

void Scene::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<PendingDestroy> batch;
    batch.swap(pendingDestroy_);
    for (const PendingDestroy& d : batch) {
      // A child of something already destroyed in this batch is gone with it; its address may
      // even belong to an object made since, so only its lifetime tells.
      if (!d.alive.expired() && d.object->scene_ == this) DestroyNow(d.object);
    }
  }
}

void Scene::MoveRootTo(GameObject* root, Scene& target) {
  if (&target == this) return;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (Transform* c : g->transform_.children()) stack.push_back(c->gameObject());
  }
  for (GameObject* g : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
    if (it == objects_.end()) continue;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    UnlistMoved(&owned->transform_);
    owned->scene_ = &target;
    // Its last change counts in the receiving scene from now on.
    owned->transform_.Stamp();
    for (auto& c : owned->components_) {
      Component* raw = c.get();
      if (physics_) physics_->Forget(raw);
      Unlist([raw](Component* x) { return x == raw; });
      bool wasPending =
          std::find(pendingStart_.begin(), pendingStart_.end(), raw) != pendingStart_.end();
      pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), raw),
                          pendingStart_.end());
      target.List(raw);
      if (wasPending) target.pendingStart_.push_back(raw);
      for (auto& r : running_) {
        if (!r.handle || r.owner != raw) continue;
        if (r.handle.done()) {
          r.handle.destroy();  // finished, and not executing: nothing to take along
        } else {
          // Possibly the very sequence that asked for the move, still executing: the
          // receiving scene checks whether it finished before it ever resumes it.
          r.handle.promise().scheduler = &target;
          target.running_.push_back(r);
          if (r.stopped) target.anyStopped_ = true;
        }
        r.handle = {};
      }
    }
    target.objects_.push_back(std::move(owned));
  }
  target.live_ = true;
  NoteStartChange();
  target.NoteStartChange();
  // Both worlds look their components over again: the newcomers arrive, the leavers are gone.
  ++changes_.physicsPopulation;
  ++target.changes_.physicsPopulation;
  ++changes_.transforms;
  // The surviving scene is always live: what moves there wakes now if it has not yet.
  for (GameObject* g : subtree)
    if (g->activeInHierarchy_) target.Awaken(g);
}

}  // namespace platform
