#pragma once
// What the Bullet world keeps about the scene: one record per collider and per body, and the
// Bullet objects that mirror them. Private to engine/physics.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_world.h"
#include "engine/physics/convert.h"
#include "engine/physics/shapes.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace engine::physics {

// btCollisionObject::getUserIndex() tells what its user pointer is.
enum ObjectKind : int { kNoRecord = -1, kColliderObject = 1, kBodyObject = 2 };

struct BodyRecord;

struct ColliderRecord {
  platform::Collider* collider = nullptr;
  unsigned seen = 0;
  unsigned long long order = 0;  // records are numbered as they are made, bodies and colliders

  // What the shape was built from.
  bool built = false;
  unsigned long long builtVersion = 0;
  platform::Vec3 builtScale;
  bool builtSheared = false;
  platform::Vec3 builtShear[3];
  bool builtConvex = false;
  BuiltShape shape;

  // Out: not in the simulation. Static and Trigger: an object of its own. Part: a child of its
  // body's compound shape.
  enum class Mode { Out, Static, Trigger, Part } mode = Mode::Out;
  std::unique_ptr<btCollisionObject> object;
  // The nearest live body on this object or above: the compound it belongs to (Part), or the
  // body a trigger rides on.
  BodyRecord* owner = nullptr;
  // World pose (Static, Trigger) or pose in the body's frame (Part).
  btTransform pose = btTransform::getIdentity();
  // Renewed whenever `object` is made anew: a remembered trigger test against it is stale.
  unsigned long long objectStamp = 0;
  // Renewed whenever `object` is made anew or placed elsewhere (Static, Trigger).
  unsigned long long poseStamp = 0;
  // A zone's closed-form answers against objects that stand still, while neither moves.
  struct StillAnswer {
    const btCollisionObject* other;
    unsigned long long zoneStamp, otherStamp;
    ColliderRecord* found;  // what is inside, or nullptr
    unsigned long long usedAt;
  };
  std::vector<StillAnswer> stillAnswers;
  // A zone's closed-form answers against objects carried along with it (the parts of a figure
  // and its body): they stand while nothing from either up to the object that carries both was
  // placed again, wherever that object went, and neither was made anew.
  struct CarriedAnswer {
    const btCollisionObject* other;
    unsigned long long zoneStamp, otherStamp;  // objectStamp, StampOf(other)
    const platform::Transform* carrier;
    unsigned long long since;  // the scene's count of transform changes when answered
    ColliderRecord* found;
    unsigned long long usedAt;
  };
  std::vector<CarriedAnswer> carriedAnswers;

  // The transform epoch and the collider's version when it was last mirrored: while its
  // object's chain has not changed since and the collider is the same, mirroring it again would
  // change nothing.
  unsigned long long mirroredAt = 0;
  unsigned long long mirroredVersion = ~0ull;
  // The mirroring at which its object's world pose was last seen to change.
  unsigned movedAt = 0;
  // In BulletState::changedColliders, waiting for the next mirroring.
  bool listed = false;
  // The mirroring that last put it on its list of what to look at (see BulletState::SyncChanged).
  unsigned dueAt = 0;
  // Counted in BulletState::riders: a trigger carried by a dynamic body.
  bool rides = false;
  // A zone's box in the broadphase once it has moved (BulletState::PlaceZoneBox).
  bool zoneBoxSet = false;
  btVector3 zoneLo{0, 0, 0}, zoneHi{0, 0, 0};
};

struct BodyRecord {
  platform::Rigidbody* rigidbody = nullptr;
  unsigned seen = 0;
  unsigned long long order = 0;
  bool live = false;  // enabled and its object active

  std::unique_ptr<btCollisionShape> shape;  // a compound of the parts, or empty
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> parts;
  std::vector<ColliderRecord*> nextParts;  // gathered while mirroring
  bool partsDirty = true;                  // the set of parts changed: a new compound
  bool posesDirty = false;                 // only where they sit in the body changed
  bool inWorld = false;

  bool applied = false;
  unsigned long long appliedVersion = 0;
  unsigned long long appliedVelocity = 0;
  bool kinematic = false;

  btTransform pose = btTransform::getIdentity();      // the transform's pose, this mirroring
  btTransform mirrored = btTransform::getIdentity();  // the pose Bullet and the transform agree on
  bool hasMirror = false;
  btTransform written = btTransform::getIdentity();  // Bullet's pose last written to the transform
  // Renewed whenever the compound or where its parts sit in it changes.
  unsigned long long shapeStamp = 0;
  unsigned movedAt = 0;  // as ColliderRecord::movedAt
  bool listed = false;   // as ColliderRecord::listed, in BulletState::changedBodies
  unsigned dueAt = 0;    // as ColliderRecord::dueAt
  bool rides = false;    // counted in BulletState::riders: carried by a dynamic body above
};

struct TriggerContact {
  platform::Collider* trigger;
  platform::GameObject* other;
  bool operator<(const TriggerContact& o) const {
    return std::pair(trigger, other) < std::pair(o.trigger, o.other);
  }
  bool operator==(const TriggerContact& o) const = default;
};

// What one trigger test against one object found, and the exact poses and shapes it was made
// with: while neither moves nor changes, the answer is the same, and most zones of a level sit
// still around walls that sit still.
struct TriggerPairMemo {
  btTransform triggerPose, otherPose;
  unsigned long long triggerStamp = 0, otherStamp = 0;
  std::vector<ColliderRecord*> found;  // in the order the test reported them, once each
  unsigned long long usedAt = 0;
};

struct TriggerPairHash {
  size_t operator()(const std::pair<const btCollisionObject*, const btCollisionObject*>& p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p.first);
    const auto b = reinterpret_cast<std::uintptr_t>(p.second);
    return std::hash<std::uintptr_t>()(a * 31 + b);
  }
};

struct BulletState {
  explicit BulletState(platform::Scene& s);
  ~BulletState();

  // Mirrors the scene when a counter says something changed since the last look.
  void SyncIfChanged();
  void Sync(bool gather);
  // Mirrors only the records that moved or changed since the last mirroring, when nothing
  // reshaped which collider belongs to which body nor what carries what; false, having changed
  // nothing, when something did and every record needs a look.
  bool SyncChanged();
  // Every record, as when a body came, went or was switched.
  void MirrorEverything(bool all, bool onlyMoves, unsigned long long now);
  // `part` belongs to `body`'s compound from this mirroring on.
  void JoinParts(BodyRecord& body, ColliderRecord& part);
  // A body whose records are looked at in this mirroring: its parts start from its last ones.
  void Due(BodyRecord& body);
  void Due(ColliderRecord& collider);
  void Gather();
  ColliderRecord& RecordFor(platform::Collider* c);
  BodyRecord& RecordFor(platform::Rigidbody* rb);
  BodyRecord* LiveBodyAbove(const platform::GameObject* object);
  void MirrorCollider(ColliderRecord& rec);
  // A zone that moved: a box in the broadphase with room around it, made anew only once the zone
  // leaves it.
  void PlaceZoneBox(ColliderRecord& rec);
  // What mirroring an unchanged collider contributes: its place in its body, or a rider.
  void Revisit(ColliderRecord& rec);
  void MirrorBody(BodyRecord& rec);
  void Leave(ColliderRecord& rec);
  void RemoveBody(BodyRecord& rec);
  void RebuildCompound(BodyRecord& rec);
  void ApplyMode(BodyRecord& rec);
  void DropCollider(platform::Collider* c);
  // A record goes: every remembered trigger test may name it.
  void ForgetTriggerTests();
  void DropBody(platform::Rigidbody* rb);

  // After a step: dynamic poses and velocities back to the game. True when a transform moved.
  bool WriteBack();
  void SendTriggerEvents();

  // Resolves what a cast or a contact touched: a standalone collider, or one part of a body.
  static ColliderRecord* Resolve(const btCollisionObject* object, const btCollisionShape* shape,
                                 int childIndex);

  platform::Scene& scene;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in the order they were found
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::unordered_map<const platform::Collider*, ColliderRecord*> colliderIndex;
  // The records of each transform, to look up the transforms the scene lists as moved.
  // One look-up per moved transform finds both.
  struct OnTransform {
    std::vector<ColliderRecord*> colliders;
    std::vector<BodyRecord*> bodies;
  };
  std::unordered_map<const platform::Transform*, OnTransform> byTransform;
  std::vector<platform::Transform*> moved;  // taken from the scene at each mirroring
  // The records the game changed since the last mirroring (Collider/Rigidbody::Changed), each
  // once.
  std::vector<ColliderRecord*> changedColliders;
  std::vector<BodyRecord*> changedBodies;
  // What SyncChanged looks at: the records changed or moved, in the order they were made.
  std::vector<ColliderRecord*> dueColliders;
  std::vector<BodyRecord*> dueBodies;
  // During SyncChanged: a body's parts are its last ones edited, not gathered anew.
  bool editingParts = false;
  void ClearChanged();
  std::unordered_map<const platform::Rigidbody*, BodyRecord*> bodyIndex;
  // Live bodies by their object, rebuilt at each mirroring: sorted by object, an object's
  // bodies in the order they were found (the first one counts). A flat list, as it is made
  // anew every mirroring and a level has a few dozen bodies.
  std::vector<std::pair<const platform::GameObject*, BodyRecord*>> liveBodies;

  // Shapes that a compound may still point to until the mirroring is over.
  std::vector<BuiltShape> retiredShapes;
  std::vector<std::unique_ptr<btCollisionShape>> retiredCompounds;

  unsigned generation = 0;
  long mirrorings = 0;
  unsigned long long seenPopulation = ~0ull;
  unsigned long long seenColliders = ~0ull;
  unsigned long long seenBodies = ~0ull;
  unsigned long long seenVelocities = ~0ull;
  unsigned long long seenEpoch = ~0ull;
  bool wakeAll = false;
  // A record was dropped (its parts or its riders were let go): look at every collider again.
  bool mirrorAll = true;
  int addedSinceOptimize = 0;  // objects put into the broadphase since its trees were rebuilt
  int riders = 0;  // triggers carried by a dynamic body: they need a new pose after a step

  std::vector<TriggerContact> contacts;  // inside a trigger after the last step, in event order

  // Trigger tests remembered from the last step; any dropped record forgets them all.
  std::unordered_map<std::pair<const btCollisionObject*, const btCollisionObject*>, TriggerPairMemo,
                     TriggerPairHash>
      triggerMemo;
  unsigned long long triggerPass = 0;
  unsigned long long nextStamp = 0;
  unsigned long long nextOrder = 0;
  // A zone and an object whose boxes overlap it, this step; kept for its capacity.
  struct ZonePair {
    ColliderRecord* zone;
    unsigned long long zoneOrder;
    btCollisionObject* other;
    unsigned long long otherOrder;
    bool operator==(const ZonePair&) const = default;
  };
  std::vector<ZonePair> zonePairs;
  // Last step's pairs as the cache gave them, and sorted.
  std::vector<ZonePair> zonePairsSeen, zonePairsSorted;
  // What one zone found, one pair's closed-form answer, this step's contacts sorted: scratch
  // lists of SendTriggerEvents, kept for their capacity.
  std::vector<ColliderRecord*> triggerFound, triggerSimple;
  std::vector<TriggerContact> triggerSorted;
  // This step's contacts and those that ended, as their calls go out: kept for their capacity.
  std::vector<TriggerContact> triggerNext, triggerLeft;
  unsigned long long StampOf(const btCollisionObject* object) const;
};

struct BulletWorld::Impl : BulletState {
  using BulletState::BulletState;
};

}  // namespace engine::physics
