#include "platform/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/physics.h"

namespace platform {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  // Sequences first: their frames may hold pointers into the objects.
  for (auto& r : running_)
    if (r.handle) r.handle.destroy();
  running_.clear();
  if (live_) {
    for (Component* c : components_)
      if (c->awoken_) c->OnDestroy();
  }
  // Backends mirror components; let them go before the components do.
  nav_.reset();
  physics_.reset();
  components_.clear();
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

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject* g = objects_.back().get();
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return g;
}

void Scene::Register(Component* c) {
  NoteStartChange();
  components_.push_back(c);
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
  Transform::Touch();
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
  pendingDestroy_.push_back(object);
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
  if (pendingStart_.empty() || startsLookedAt_ == startChanges_) return;
  // Taken before the pass: whatever the starts themselves change brings another pass.
  startsLookedAt_ = startChanges_;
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

void Scene::RunFixedUpdate() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) c->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) c->Update();
  }
}

void Scene::RunLateUpdate() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) c->LateUpdate();
  }
}

void Scene::StartSequence(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  h.promise().scheduler = this;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  running_.push_back({owner, owner->lifetime().Token(), h});
}

void Scene::StopSequences(const Component* owner) {
  for (auto& r : running_) {
    if (r.handle && r.owner == owner) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

int Scene::runningSequences() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                        [](const Running& r) { return bool(r.handle); }));
}

void Scene::RunCoroutines() {
  using Wait = Sequence::promise_type::Wait;
  const double now = GameTime();
  const double real = RealTime();
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!running_[i].handle) continue;
    // A sequence ends with its object: deactivated, destroyed or unloaded.
    if (running_[i].alive.expired() || !running_[i].owner->owner_->activeInHierarchy_ ||
        running_[i].owner->owner_->destroyPending_) {
      running_[i].handle.destroy();
      running_[i].handle = {};
      continue;
    }
    Sequence::Handle h = running_[i].handle;
    auto& p = h.promise();
    bool ready = false;
    switch (p.wait) {
      case Wait::None:
      case Wait::Frame:
        ready = true;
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
    h.resume();
    // The resumed code may have started sequences (running_ grew) or stopped this one.
    if (running_[i].handle && h.done()) {
      h.destroy();
      running_[i].handle = {};
    }
  }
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
    if (c->awoken_) c->OnDestroy();
    if (physics_) physics_->Forget(c.get());
    if (nav_) nav_->Forget(c.get());
  }
  object->transform_.Detach();
  std::unordered_map<Component*, bool> gone;
  for (auto& c : object->components_) gone[c.get()] = true;
  auto dead = [&](Component* c) { return gone.count(c) != 0; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                    components_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                      pendingStart_.end());
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  if (it != objects_.end()) objects_.erase(it);
  Transform::Touch();
}

void Scene::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(pendingDestroy_);
    for (GameObject* g : batch) {
      // A child of something already destroyed in this batch is gone with it.
      bool exists = std::any_of(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
      if (exists) DestroyNow(g);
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
    owned->scene_ = &target;
    for (auto& c : owned->components_) {
      Component* raw = c.get();
      if (physics_) physics_->Forget(raw);
      components_.erase(std::remove(components_.begin(), components_.end(), raw),
                        components_.end());
      bool wasPending =
          std::find(pendingStart_.begin(), pendingStart_.end(), raw) != pendingStart_.end();
      pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), raw),
                          pendingStart_.end());
      target.components_.push_back(raw);
      if (wasPending) target.pendingStart_.push_back(raw);
      for (auto& r : running_) {
        if (r.handle && r.owner == raw) {
          r.handle.promise().scheduler = &target;
          target.running_.push_back(r);
          r.handle = {};
        }
      }
    }
    target.objects_.push_back(std::move(owned));
  }
  target.live_ = true;
  NoteStartChange();
  // The target's world picks the newcomers up when it next looks for components.
  PhysicsPopulation::Note();
  // The surviving scene is always live: what moves there wakes now if it has not yet.
  for (GameObject* g : subtree)
    if (g->activeInHierarchy_) target.Awaken(g);
}

}  // namespace platform
