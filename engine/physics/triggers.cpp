// Trigger zones: who is inside each trigger after a step, and the stay and leave calls.
#include <algorithm>
#include <set>

#include "engine/physics/world_state.h"
#include "platform/game_object.h"

namespace engine::physics {

namespace {

// Collects the colliders that overlap one trigger (touching at a distance does not count).
class Inside : public btCollisionWorld::ContactResultCallback {
 public:
  Inside(const btCollisionObject* self, std::vector<ColliderRecord*>* found)
      : self_(self), found_(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self_ && object->getUserIndex() != kNoRecord;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (cp.getDistance() > 0) return 0;
    const bool aIsSelf = a->getCollisionObject() == self_;
    const btCollisionObjectWrapper* other = aIsSelf ? b : a;
    ColliderRecord* rec = BulletState::Resolve(
        other->getCollisionObject(), other->getCollisionShape(), aIsSelf ? indexB : indexA);
    if (rec && std::find(found_->begin(), found_->end(), rec) == found_->end())
      found_->push_back(rec);
    return 0;
  }

 private:
  const btCollisionObject* self_;
  std::vector<ColliderRecord*>* found_;
};

// Like the editors: every component of an active object hears it, switched off or not.
void Deliver(platform::GameObject* to, platform::GameObject& about, bool stay) {
  if (!to->activeInHierarchy()) return;
  // By index: a callback may add components.
  for (size_t i = 0; i < to->components().size(); ++i) {
    platform::Component* c = to->components()[i].get();
    if (stay)
      c->OnTriggerStay(about);
    else
      c->OnTriggerExit(about);
  }
}

}  // namespace

void BulletState::SendTriggerEvents() {
  std::vector<TriggerContact> next;
  std::vector<ColliderRecord*> found;
  for (auto& c : colliders) {
    if (c->mode != ColliderRecord::Mode::Trigger) continue;
    found.clear();
    Inside inside(c->object.get(), &found);
    world.contactTest(c->object.get(), inside);
    platform::GameObject* self = c->collider->gameObject();
    const size_t first = next.size();
    for (ColliderRecord* o : found) {
      platform::GameObject* other = o->collider->gameObject();
      if (other == self) continue;
      // A body's own colliders are not inside its trigger.
      if (c->owner && o->owner == c->owner) continue;
      TriggerContact tc{c->collider, other};
      if (std::find(next.begin() + static_cast<long>(first), next.end(), tc) == next.end())
        next.push_back(tc);
    }
  }
  if (next.empty() && contacts.empty()) return;

  std::set<TriggerContact> still(next.begin(), next.end());
  std::vector<TriggerContact> left;
  for (const TriggerContact& p : contacts)
    if (!still.count(p)) left.push_back(p);
  contacts = next;

  // Callbacks may deactivate objects or cast rays; nothing is freed before the frame ends, so
  // the pointers in these lists stay good while they run.
  for (const TriggerContact& e : next) {
    platform::GameObject* zone = e.trigger->gameObject();
    Deliver(zone, *e.other, true);
    Deliver(e.other, *zone, true);
  }
  for (const TriggerContact& e : left) {
    platform::GameObject* zone = e.trigger->gameObject();
    Deliver(zone, *e.other, false);
    Deliver(e.other, *zone, false);
  }
}

ColliderRecord* BulletState::Resolve(const btCollisionObject* object, const btCollisionShape* shape,
                                     int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  if (shape && shape->getUserIndex() == kColliderObject)
    return static_cast<ColliderRecord*>(shape->getUserPointer());
  const btCollisionShape* whole = object->getCollisionShape();
  if (!whole || !whole->isCompound()) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(whole);
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
  const btCollisionShape* child = compound->getChildShape(childIndex);
  if (child->getUserIndex() != kColliderObject) return nullptr;
  return static_cast<ColliderRecord*>(child->getUserPointer());
}

}  // namespace engine::physics
