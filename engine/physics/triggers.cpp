// Trigger zones: who is inside each trigger after a step, and the stay and leave calls.
#include <algorithm>

#include "engine/physics/overlap_shapes.h"
#include "engine/physics/world_state.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"

namespace engine::physics {

namespace {

// Collects the colliders of one object that overlap a trigger (touching at a distance does not
// count).
class Inside : public btCollisionWorld::ContactResultCallback {
 public:
  Inside(const btCollisionObject* self, std::vector<ColliderRecord*>* found)
      : self_(self), found_(found) {}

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

// Answers a zone against one object in closed form when both are simple shapes (an object
// without colliders, a box, sphere or capsule, or a body made of one of those); false when
// Bullet has to be asked.
bool AnswerSimply(const btCollisionObject* zone, const btCollisionObject* other,
                  std::vector<ColliderRecord*>* found) {
  const btCollisionShape* shape = other->getCollisionShape();
  btTransform pose = other->getWorldTransform();
  if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return true;
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1) return false;
    pose = pose * compound->getChildTransform(0);
    shape = compound->getChildShape(0);
    if (shape->getUserIndex() != kColliderObject) return false;
  }
  const OverlapAnswer answer =
      OverlapSimpleShapes(*zone->getCollisionShape(), zone->getWorldTransform(), *shape, pose);
  if (answer == OverlapAnswer::NotSimple) return false;
  if (answer == OverlapAnswer::Overlap) {
    ColliderRecord* rec = other->getCollisionShape()->isCompound()
                              ? static_cast<ColliderRecord*>(shape->getUserPointer())
                              : BulletState::Resolve(other, shape, -1);
    if (rec) found->push_back(rec);
  }
  return true;
}

const platform::Transform* TransformOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<const ColliderRecord*>(object->getUserPointer())->collider->transform();
    case kBodyObject:
      return static_cast<const BodyRecord*>(object->getUserPointer())->rigidbody->transform();
    default:
      return nullptr;
  }
}

// The nearest transform that is `a` or above it and `b` or above it, or nullptr.
const platform::Transform* CarrierOf(const platform::Transform* a, const platform::Transform* b) {
  constexpr int kDeepest = 32;
  const platform::Transform* chain[kDeepest];
  int depth = 0;
  for (const platform::Transform* t = a; t; t = t->parent()) {
    if (depth == kDeepest) return nullptr;  // deeper than any figure: asked afresh each step
    chain[depth++] = t;
  }
  for (const platform::Transform* t = b; t; t = t->parent())
    for (int i = 0; i < depth; ++i)
      if (chain[i] == t) return t;
  return nullptr;
}

// Whether nothing from `t` up to (not including) `carrier` changed after `since`, and `carrier`
// is still above it.
bool HeldSince(const platform::Transform* t, const platform::Transform* carrier,
               unsigned long long since) {
  for (; t != carrier; t = t->parent())
    if (!t || platform::PhysicsBackend::ChangedAt(*t) > since) return false;
  return true;
}

// A zone's remembered answer about `other` (one at most). They are kept in the order the zone's
// pairs come, step after step: mostly the one after the last found is it.
template <typename Answer>
Answer* AnswerAbout(std::vector<Answer>& answers, size_t* next, const btCollisionObject* other) {
  if (*next < answers.size() && answers[*next].other == other) return &answers[(*next)++];
  for (size_t k = 0; k < answers.size(); ++k) {
    if (answers[k].other == other) {
      *next = k + 1;
      return &answers[k];
    }
  }
  return nullptr;
}

// Every component of an active object hears it, switched off or not: switching a component
// off stops its updates, not what it hears of contacts.
void Deliver(platform::GameObject* to, platform::GameObject& about, bool stay) {
  if (!to->activeInHierarchy() || !to->hearsTriggers()) return;
  // By index: a callback may add components.
  for (size_t i = 0; i < to->components().size(); ++i) {
    platform::Component* c = to->components()[i].get();
    if (!c->HearsTriggers()) continue;
    if (stay)
      c->OnTriggerStay(about);
    else
      c->OnTriggerExit(about);
  }
}

}  // namespace

unsigned long long BulletState::StampOf(const btCollisionObject* object) const {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<const ColliderRecord*>(object->getUserPointer())->objectStamp;
    case kBodyObject:
      return static_cast<const BodyRecord*>(object->getUserPointer())->shapeStamp;
    default:
      return 0;
  }
}

void BulletState::SendTriggerEvents() {
  ++triggerPass;
  // The broadphase keeps the pairs of boxes that overlap as things move: a zone's candidates are
  // its pairs, zone by zone in the order the colliders were found, each zone's candidates in the
  // order their records were made.
  zonePairs.clear();
  auto orderOf = [](const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject
               ? static_cast<const ColliderRecord*>(o->getUserPointer())->order
               : static_cast<const BodyRecord*>(o->getUserPointer())->order;
  };
  auto zoneOf = [](const btCollisionObject* o) -> ColliderRecord* {
    if (o->getUserIndex() != kColliderObject) return nullptr;
    auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
    return rec->mode == ColliderRecord::Mode::Trigger ? rec : nullptr;
  };
  const btBroadphasePairArray& pairs =
      broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    if (a->getUserIndex() == kNoRecord || b->getUserIndex() == kNoRecord) continue;
    if (ColliderRecord* z = zoneOf(a)) zonePairs.push_back({z, z->order, b, orderOf(b)});
    if (ColliderRecord* z = zoneOf(b)) zonePairs.push_back({z, z->order, a, orderOf(a)});
  }
  // The cache mostly keeps its order from one step to the next, and the same pairs in the same
  // order sort the same way (no two pairs are alike): last step's sorting stands.
  if (zonePairs == zonePairsSeen) {
    zonePairs = zonePairsSorted;
  } else {
    zonePairsSeen = zonePairs;
    std::sort(zonePairs.begin(), zonePairs.end(), [](const ZonePair& x, const ZonePair& y) {
      return x.zoneOrder != y.zoneOrder ? x.zoneOrder < y.zoneOrder : x.otherOrder < y.otherOrder;
    });
    zonePairsSorted = zonePairs;
  }

  const unsigned long long transformsNow = platform::PhysicsBackend::TransformChanges(scene);
  std::vector<TriggerContact>& next = triggerNext;
  next.clear();
  // Kept for their capacity; they are done with before any callback runs.
  std::vector<ColliderRecord*>& found = triggerFound;
  std::vector<ColliderRecord*>& simple = triggerSimple;
  for (size_t i = 0; i < zonePairs.size();) {
    ColliderRecord* c = zonePairs[i].zone;
    btCollisionObject* zone = c->object.get();
    found.clear();
    // What Bullet's contactTest does, pair by pair, so that a pair in which nothing moved is
    // answered from the last step instead of by a fresh narrowphase test.
    const unsigned long long zoneStamp = StampOf(zone);
    size_t stillNext = 0, carriedNext = 0;
    for (; i < zonePairs.size() && zonePairs[i].zone == c; ++i) {
      btCollisionObject* other = zonePairs[i].other;
      // Most zones sit still around walls that sit still: the last answer stands while neither
      // was placed again.
      const ColliderRecord* still = nullptr;
      if (other->getUserIndex() == kColliderObject) {
        still = static_cast<const ColliderRecord*>(other->getUserPointer());
        if (still->mode != ColliderRecord::Mode::Static &&
            still->mode != ColliderRecord::Mode::Trigger)
          still = nullptr;
      }
      ColliderRecord::StillAnswer* remembered = nullptr;
      if (still) {
        remembered = AnswerAbout(c->stillAnswers, &stillNext, other);
        if (remembered && remembered->zoneStamp == c->poseStamp &&
            remembered->otherStamp == still->poseStamp) {
          remembered->usedAt = triggerPass;
          if (remembered->found &&
              std::find(found.begin(), found.end(), remembered->found) == found.end())
            found.push_back(remembered->found);
          continue;
        }
      }
      const platform::Transform* zoneAt = c->collider->transform();
      const platform::Transform* otherAt = TransformOf(other);
      ColliderRecord::CarriedAnswer* carried = AnswerAbout(c->carriedAnswers, &carriedNext, other);
      if (carried && carried->zoneStamp == c->objectStamp &&
          carried->otherStamp == StampOf(other) &&
          HeldSince(zoneAt, carried->carrier, carried->since) &&
          HeldSince(otherAt, carried->carrier, carried->since)) {
        carried->usedAt = triggerPass;
        if (carried->found && std::find(found.begin(), found.end(), carried->found) == found.end())
          found.push_back(carried->found);
        continue;
      }
      simple.clear();
      if (AnswerSimply(zone, other, &simple)) {
        ColliderRecord* inside = simple.empty() ? nullptr : simple.front();
        if (still && simple.size() <= 1) {
          if (!remembered) {
            c->stillAnswers.push_back({});
            remembered = &c->stillAnswers.back();
          }
          *remembered = {other, c->poseStamp, still->poseStamp, inside, triggerPass};
        }
        const platform::Transform* carrier =
            otherAt && simple.size() <= 1 ? CarrierOf(zoneAt, otherAt) : nullptr;
        if (carrier) {
          if (!carried) {
            c->carriedAnswers.push_back({});
            carried = &c->carriedAnswers.back();
          }
          *carried = {other,         c->objectStamp, StampOf(other), carrier,
                      transformsNow, inside,         triggerPass};
        }
        for (ColliderRecord* rec : simple)
          if (std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
        continue;
      }
      TriggerPairMemo& memo = triggerMemo[{zone, other}];
      const unsigned long long otherStamp = StampOf(other);
      if (memo.usedAt == 0 || memo.triggerStamp != zoneStamp || memo.otherStamp != otherStamp ||
          !Same(memo.triggerPose, zone->getWorldTransform()) ||
          !Same(memo.otherPose, other->getWorldTransform())) {
        memo.found.clear();
        Inside inside(zone, &memo.found);
        world.contactPairTest(zone, other, inside);
        memo.triggerStamp = zoneStamp;
        memo.otherStamp = otherStamp;
        memo.triggerPose = zone->getWorldTransform();
        memo.otherPose = other->getWorldTransform();
      }
      memo.usedAt = triggerPass;
      for (ColliderRecord* rec : memo.found)
        if (std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
    }
    std::erase_if(c->stillAnswers,
                  [&](const ColliderRecord::StillAnswer& a) { return a.usedAt != triggerPass; });
    std::erase_if(c->carriedAnswers,
                  [&](const ColliderRecord::CarriedAnswer& a) { return a.usedAt != triggerPass; });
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
  std::erase_if(triggerMemo, [&](const auto& entry) { return entry.second.usedAt != triggerPass; });
  if (next.empty() && contacts.empty()) return;

  std::vector<TriggerContact>& left = triggerLeft;
  left.clear();
  // Mostly the same contacts as last step, in the same order: then none ended.
  if (next != contacts) {
    std::vector<TriggerContact>& still = triggerSorted;
    still.assign(next.begin(), next.end());
    std::sort(still.begin(), still.end());
    for (const TriggerContact& p : contacts)
      if (!std::binary_search(still.begin(), still.end(), p)) left.push_back(p);
    contacts = next;
  }

  // Callbacks may deactivate objects or cast rays; nothing is freed before the frame ends, so
  // the pointers in these lists stay good while they run. A callback that drops a record
  // changes `contacts`, never these two.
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
