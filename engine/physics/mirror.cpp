// Bringing the Bullet world in line with the scene's colliders and bodies.
#include <algorithm>

#include "engine/physics/world_state.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"

namespace engine::physics {

using platform::Collider;
using platform::Rigidbody;
using PB = platform::PhysicsBackend;

namespace {

constexpr float kGravity = -9.81f;
// The angular drag every new body starts with, so a padlock that falls and rolls settles.
constexpr float kAngularDamping = 0.05f;

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Triggers pair with everything in the broadphase, which so keeps each zone's candidates up to
// date as things move; they never get contacts (NearCallback), they test their candidates.
constexpr int kSolidMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
constexpr int kTriggerMask = btBroadphaseProxy::AllFilter;
// How far past a moving zone its box in the broadphase reaches. A zone carried along (the parts
// of a walking figure) would otherwise outgrow the box Bullet keeps at nearly every step, and each
// new box costs a search of both trees for its pairs; its pairs are only candidates that it then
// tests shape against shape, so a roomier box finds the same contacts. Zones never touch the
// simulation (NearCallback).
constexpr btScalar kZoneSlack = btScalar(0.15);

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) &
      kTriggerGroup)
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool Unchanged(const platform::Transform* t, unsigned long long since) {
  for (; t; t = t->parent())
    if (PB::ChangedAt(*t) > since) return false;
  return true;
}

}  // namespace

BulletState::BulletState(platform::Scene& s) : scene(s) {
  dispatcher.setNearCallback(NearCallback);
  world.setGravity(btVector3(0, kGravity, 0));
  // Static colliders only get a new bounding box when they move, which the mirroring does.
  world.setForceUpdateAllAabbs(false);
}

BulletState::~BulletState() {
  for (auto& b : bodies) RemoveBody(*b);
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

void BulletState::SyncIfChanged() {
  if (PB::Population(scene) != seenPopulation) {
    Sync(true);
  } else if (PB::ColliderChanges(scene) != seenColliders || PB::BodyChanges(scene) != seenBodies ||
             PB::VelocityChanges(scene) != seenVelocities ||
             PB::TransformChanges(scene) != seenEpoch) {
    Sync(false);
  }
}

ColliderRecord& BulletState::RecordFor(Collider* c) {
  auto it = colliderIndex.find(c);
  if (it != colliderIndex.end()) return *it->second;
  colliders.push_back(std::make_unique<ColliderRecord>());
  ColliderRecord* rec = colliders.back().get();
  rec->collider = c;
  rec->order = ++nextOrder;
  colliderIndex[c] = rec;
  byTransform[c->transform()].colliders.push_back(rec);
  return *rec;
}

BodyRecord& BulletState::RecordFor(Rigidbody* rb) {
  auto it = bodyIndex.find(rb);
  if (it != bodyIndex.end()) return *it->second;
  bodies.push_back(std::make_unique<BodyRecord>());
  BodyRecord* rec = bodies.back().get();
  rec->rigidbody = rb;
  rec->order = ++nextOrder;
  bodyIndex[rb] = rec;
  byTransform[rb->transform()].bodies.push_back(rec);
  return *rec;
}

void BulletState::Gather() {
  for (const auto& object : scene.objects()) {
    for (const auto& c : object->components()) {
      if (auto* col = dynamic_cast<Collider*>(c.get()))
        RecordFor(col).seen = generation;
      else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
        RecordFor(rb).seen = generation;
    }
  }
  // Forget() normally drops what leaves; this keeps a stale record from ever lingering.
  std::vector<Collider*> goneColliders;
  for (auto& c : colliders)
    if (c->seen != generation) goneColliders.push_back(c->collider);
  for (Collider* c : goneColliders) DropCollider(c);
  std::vector<Rigidbody*> goneBodies;
  for (auto& b : bodies)
    if (b->seen != generation) goneBodies.push_back(b->rigidbody);
  for (Rigidbody* rb : goneBodies) DropBody(rb);
}

void BulletState::Sync(bool gather) {
  ++generation;
  ++mirrorings;
  if (gather) Gather();

  // Only colliders whose own transform or an ancestor's changed since they were last mirrored
  // are mirrored again, unless a body came, went or was switched: that reshapes who belongs to
  // which body.
  const unsigned long long now = PB::TransformChanges(scene);
  bool all = gather || mirrorAll;
  mirrorAll = false;
  // With only transforms changed, what moved is what the scene listed: no collider's version
  // nor its parent chain needs a look.
  const bool onlyMoves =
      !all && PB::ColliderChanges(scene) == seenColliders && PB::BodyChanges(scene) == seenBodies;
  PB::TakeMoved(scene, &moved);
  dueColliders.clear();
  dueBodies.clear();
  bool anyMoved = false;
  for (platform::Transform* t : moved) {
    auto found = byTransform.find(t);
    if (found == byTransform.end()) continue;
    for (ColliderRecord* rec : found->second.colliders) {
      rec->movedAt = generation;
      Due(*rec);
    }
    for (BodyRecord* rec : found->second.bodies) {
      rec->movedAt = generation;
      Due(*rec);
    }
    // Brought up to date now, whether mirrored or left out: its next change is listed again.
    t->WorldMatrix();
    anyMoved = true;
  }
  if (onlyMoves && !anyMoved && PB::VelocityChanges(scene) == seenVelocities) {
    // What moved (a camera, a light) has nothing in this world.
    seenEpoch = PB::TransformChanges(scene);
    return;
  }
  bool done = false;
  if (!all) {
    for (ColliderRecord* c : changedColliders) Due(*c);
    for (BodyRecord* b : changedBodies) Due(*b);
    done = SyncChanged();
  }
  ClearChanged();
  if (!done) MirrorEverything(all, onlyMoves, now);

  if (wakeAll) {
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic) b->body->activate(true);
    wakeAll = false;
  }
  retiredShapes.clear();
  retiredCompounds.clear();
  // A scene coming in adds its whole level at once; trees grown one insertion at a time are
  // poor for casts until rebuilt.
  if (addedSinceOptimize >= 32) {
    broadphase.optimize();
    addedSinceOptimize = 0;
  }

  seenPopulation = PB::Population(scene);
  seenColliders = PB::ColliderChanges(scene);
  seenBodies = PB::BodyChanges(scene);
  seenVelocities = PB::VelocityChanges(scene);
  seenEpoch = PB::TransformChanges(scene);
}

void BulletState::MirrorEverything(bool all, bool onlyMoves, unsigned long long now) {
  riders = 0;
  liveBodies.clear();
  for (auto& b : bodies) {
    const platform::GameObject* go = b->rigidbody->gameObject();
    const bool live = b->rigidbody->enabled() && go->activeInHierarchy();
    if (live != b->live) all = true;
    b->live = live;
    if (b->live) {
      if (all || !onlyMoves || b->movedAt == generation) b->pose = RigidPoseOf(*go->transform());
      liveBodies.emplace_back(go, b.get());
    } else {
      // Up to date while out, so that the change that brings it back is listed.
      go->transform()->WorldMatrix();
    }
    b->nextParts.clear();
  }
  // By insertion, which keeps an object's bodies in their order and allocates nothing.
  for (size_t i = 1; i < liveBodies.size(); ++i)
    for (size_t j = i; j > 0 && liveBodies[j].first < liveBodies[j - 1].first; --j)
      std::swap(liveBodies[j], liveBodies[j - 1]);
  for (auto& c : colliders) {
    const bool same = !all && (onlyMoves ? c->movedAt != generation
                                         : c->mirroredVersion == PB::Version(*c->collider) &&
                                               Unchanged(c->collider->transform(), c->mirroredAt));
    if (same) {
      Revisit(*c);
      continue;
    }
    MirrorCollider(*c);
    // Up to date even when left out (switched off, inactive): its next change is listed.
    c->collider->transform()->WorldMatrix();
    c->mirroredAt = now;
    c->mirroredVersion = PB::Version(*c->collider);
  }
  for (auto& b : bodies) MirrorBody(*b);
}

bool BulletState::SyncChanged() {
  // A body switched on or off changes which body every collider below it belongs to, and one
  // switched between kinematic and dynamic changes what it carries: both need every record.
  for (BodyRecord* b : dueBodies) {
    const platform::GameObject* go = b->rigidbody->gameObject();
    const bool live = b->rigidbody->enabled() && go->activeInHierarchy();
    if (live != b->live) return false;
    if (live && b->rigidbody->isKinematic() != b->kinematic) return false;
  }
  const unsigned long long now = PB::TransformChanges(scene);
  for (BodyRecord* b : dueBodies) {
    platform::Transform* t = b->rigidbody->transform();
    if (!b->live)
      t->WorldMatrix();  // up to date while out, so that the change that brings it back is listed
    else if (b->movedAt == generation)
      b->pose = RigidPoseOf(*t);
  }
  // In the order the records were made, as a full mirroring meets them: Bullet keeps objects in
  // the order they were added.
  const auto byOrder = [](const auto* a, const auto* b) { return a->order < b->order; };
  std::sort(dueColliders.begin(), dueColliders.end(), byOrder);
  editingParts = true;
  for (ColliderRecord* c : dueColliders) {
    if (c->rides) --riders;
    if (c->mode == ColliderRecord::Mode::Part && c->owner) {
      // Out of its body's parts until the mirroring puts it back, where it belongs.
      BodyRecord& owner = *c->owner;
      Due(owner);
      auto at = std::find(owner.nextParts.begin(), owner.nextParts.end(), c);
      if (at != owner.nextParts.end()) owner.nextParts.erase(at);
    }
    MirrorCollider(*c);
    c->collider->transform()->WorldMatrix();
    c->mirroredAt = now;
    c->mirroredVersion = PB::Version(*c->collider);
  }
  editingParts = false;
  std::sort(dueBodies.begin(), dueBodies.end(), byOrder);
  for (BodyRecord* b : dueBodies) {
    if (b->rides) --riders;
    MirrorBody(*b);
  }
  return true;
}

void BulletState::Due(ColliderRecord& collider) {
  if (collider.dueAt == generation) return;
  collider.dueAt = generation;
  dueColliders.push_back(&collider);
}

void BulletState::Due(BodyRecord& body) {
  if (body.dueAt == generation) return;
  body.dueAt = generation;
  body.nextParts = body.parts;
  dueBodies.push_back(&body);
}

void BulletState::JoinParts(BodyRecord& body, ColliderRecord& part) {
  if (!editingParts) {
    body.nextParts.push_back(&part);
    return;
  }
  Due(body);
  // Kept in the order of the records, as gathering them all would find them.
  auto at = std::lower_bound(
      body.nextParts.begin(), body.nextParts.end(), part.order,
      [](const ColliderRecord* p, unsigned long long order) { return p->order < order; });
  body.nextParts.insert(at, &part);
}

void BulletState::ClearChanged() {
  for (ColliderRecord* c : changedColliders) c->listed = false;
  changedColliders.clear();
  for (BodyRecord* b : changedBodies) b->listed = false;
  changedBodies.clear();
}

BodyRecord* BulletState::LiveBodyAbove(const platform::GameObject* object) {
  // A switched-off body is as good as absent: its colliders join the next body up, or stand.
  if (liveBodies.empty()) return nullptr;
  for (const platform::Transform* t = object->transform(); t; t = t->parent()) {
    const platform::GameObject* go = t->gameObject();
    auto it = std::lower_bound(
        liveBodies.begin(), liveBodies.end(), go,
        [](const auto& entry, const platform::GameObject* key) { return entry.first < key; });
    if (it != liveBodies.end() && it->first == go) return it->second;
  }
  return nullptr;
}

void BulletState::Leave(ColliderRecord& rec) {
  switch (rec.mode) {
    case ColliderRecord::Mode::Out:
      break;
    case ColliderRecord::Mode::Static:
      wakeAll = true;  // something may have rested on it
      [[fallthrough]];
    case ColliderRecord::Mode::Trigger:
      world.removeCollisionObject(rec.object.get());
      rec.object.reset();
      break;
    case ColliderRecord::Mode::Part:
      if (rec.owner) rec.owner->partsDirty = true;
      break;
  }
  rec.mode = ColliderRecord::Mode::Out;
}

void BulletState::MirrorCollider(ColliderRecord& rec) {
  Collider& col = *rec.collider;
  const platform::GameObject* go = col.gameObject();
  BodyRecord* previousOwner = rec.owner;
  rec.rides = false;
  if (!col.enabled() || !go->activeInHierarchy()) {
    Leave(rec);
    rec.owner = nullptr;
    return;
  }
  WorldPose wp = PoseOf(*go->transform());
  BodyRecord* owner = LiveBodyAbove(go);
  const bool part = owner && !col.isTrigger();

  auto sameShear = [&] {
    return rec.builtSheared == wp.sheared &&
           (!wp.sheared || std::equal(wp.shear, wp.shear + 3, rec.builtShear));
  };
  if (!rec.built || rec.builtVersion != PB::Version(col) || rec.builtScale != wp.scale ||
      rec.builtConvex != part || !sameShear()) {
    Leave(rec);
    if (rec.shape.shape) retiredShapes.push_back(std::move(rec.shape));
    rec.shape = BuildShape(col, wp.scale, part, wp.sheared ? wp.shear : nullptr);
    rec.builtSheared = wp.sheared;
    std::copy(wp.shear, wp.shear + 3, rec.builtShear);
    if (rec.shape.shape) {
      rec.shape.shape->setUserPointer(&rec);
      rec.shape.shape->setUserIndex(kColliderObject);
    }
    rec.built = true;
    rec.builtVersion = PB::Version(col);
    rec.builtScale = wp.scale;
    rec.builtConvex = part;
  }
  if (!rec.shape.shape) {
    Leave(rec);
    rec.owner = nullptr;
    return;
  }

  btTransform pose(ToBt(wp.rotation), ToBt(wp.Place(col.center())));
  if (part) {
    btTransform local = owner->pose.inverse() * pose;
    if (rec.mode != ColliderRecord::Mode::Part || previousOwner != owner) {
      Leave(rec);
      rec.mode = ColliderRecord::Mode::Part;
      owner->partsDirty = true;
    } else if (!Same(local, rec.pose)) {
      owner->posesDirty = true;
    }
    rec.owner = owner;
    rec.pose = local;
    JoinParts(*owner, rec);
    return;
  }

  const auto want = col.isTrigger() ? ColliderRecord::Mode::Trigger : ColliderRecord::Mode::Static;
  if (rec.mode != want) Leave(rec);
  rec.owner = owner;
  if (owner && !owner->rigidbody->isKinematic()) {
    ++riders;
    rec.rides = true;
  }
  if (rec.mode != want) {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.shape.get());
    rec.object->setUserPointer(&rec);
    rec.object->setUserIndex(kColliderObject);
    rec.object->setWorldTransform(pose);
    rec.objectStamp = ++nextStamp;
    rec.poseStamp = ++nextStamp;
    rec.zoneBoxSet = false;  // boxed by Bullet as it goes in
    // Asleep, Bullet leaves its bounding box alone each step; the mirroring updates it on a move.
    rec.object->setActivationState(ISLAND_SLEEPING);
    if (want == ColliderRecord::Mode::Trigger) {
      rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(rec.object.get(), kTriggerGroup, kTriggerMask);
      ++addedSinceOptimize;
    } else {
      rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(rec.object.get(), kStaticGroup,
                               (kSolidMask & ~btBroadphaseProxy::StaticFilter) | kTriggerGroup);
      ++addedSinceOptimize;
      wakeAll = true;
    }
    rec.mode = want;
    rec.pose = pose;
  } else if (!Same(pose, rec.pose)) {
    rec.pose = pose;
    rec.object->setWorldTransform(pose);
    rec.poseStamp = ++nextStamp;
    if (want == ColliderRecord::Mode::Trigger) {
      PlaceZoneBox(rec);
    } else {
      world.updateSingleAabb(rec.object.get());
      wakeAll = true;
    }
  }
}

void BulletState::PlaceZoneBox(ColliderRecord& rec) {
  // The box Bullet would give it: the shape's, grown by the distance at which contacts count.
  btVector3 lo, hi;
  rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), lo, hi);
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
  lo -= reach;
  hi += reach;
  const bool inside = rec.zoneBoxSet && lo.x() >= rec.zoneLo.x() && lo.y() >= rec.zoneLo.y() &&
                      lo.z() >= rec.zoneLo.z() && hi.x() <= rec.zoneHi.x() &&
                      hi.y() <= rec.zoneHi.y() && hi.z() <= rec.zoneHi.z();
  if (!inside) {
    if ((hi - lo).length2() >= btScalar(1e12)) {
      // Bullet's own word on a box too big to keep.
      world.updateSingleAabb(rec.object.get());
      rec.zoneBoxSet = false;
      return;
    }
    const btVector3 slack(kZoneSlack, kZoneSlack, kZoneSlack);
    rec.zoneLo = lo - slack;
    rec.zoneHi = hi + slack;
    rec.zoneBoxSet = true;
  }
  // Handed over even when unchanged: the broadphase then keeps it among the moving objects, where
  // the same box costs nothing, instead of filing it with those that stand still, a move into
  // and out of the big tree each time it outgrows its box.
  broadphase.setAabb(rec.object->getBroadphaseHandle(), rec.zoneLo, rec.zoneHi, &dispatcher);
}

void BulletState::Revisit(ColliderRecord& rec) {
  rec.rides = false;
  if (rec.mode == ColliderRecord::Mode::Part) {
    rec.owner->nextParts.push_back(&rec);
  } else if (rec.mode != ColliderRecord::Mode::Out && rec.owner &&
             !rec.owner->rigidbody->isKinematic()) {
    ++riders;
    rec.rides = true;
  }
}

void BulletState::RemoveBody(BodyRecord& rec) {
  if (!rec.inWorld) return;
  world.removeRigidBody(rec.body.get());
  rec.inWorld = false;
}

void BulletState::RebuildCompound(BodyRecord& rec) {
  RemoveBody(rec);
  if (rec.shape) retiredCompounds.push_back(std::move(rec.shape));
  if (rec.nextParts.empty()) {
    rec.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.nextParts.size()));
    for (ColliderRecord* p : rec.nextParts) compound->addChildShape(p->pose, p->shape.shape.get());
    rec.shape = std::move(compound);
  }
  if (!rec.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rec.shape.get());
    info.m_angularDamping = kAngularDamping;
    rec.body = std::make_unique<btRigidBody>(info);
    rec.body->setUserPointer(&rec);
    rec.body->setUserIndex(kBodyObject);
  } else {
    rec.body->setCollisionShape(rec.shape.get());
  }
  rec.parts = rec.nextParts;
  rec.partsDirty = false;
  rec.shapeStamp = ++nextStamp;
}

void BulletState::ApplyMode(BodyRecord& rec) {
  RemoveBody(rec);
  const Rigidbody& rb = *rec.rigidbody;
  btRigidBody& body = *rec.body;
  const bool kinematic = rb.isKinematic();
  const btScalar mass = kinematic ? 0 : std::max(rb.mass(), 1e-3f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (rec.parts.empty())
      inertia = btVector3(1, 1, 1) * mass * btScalar(0.1);
    else
      rec.shape->calculateLocalInertia(mass, inertia);
  }
  body.setMassProps(mass, inertia);
  // A zero mass marks a body static; a kinematic one must stay among the moving bodies, or
  // Bullet never works out the velocity with which it pushes.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!rb.useGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(btVector3(0, 0, 0));  // adding it to the world gives it the world's, if it may
  auto locks = rb.constraints();
  body.setAngularFactor(btVector3(locks.freezeRotationX ? 0 : 1, locks.freezeRotationY ? 0 : 1,
                                  locks.freezeRotationZ ? 0 : 1));
  if (kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A body let go (a padlock unhooked, a ragdoll part) starts simulating now, not asleep
    // where it hung, and from the velocity the game gave it rather than from the speed at
    // which its transform was being carried.
    if (!rec.applied || rec.kinematic) {
      body.setLinearVelocity(ToBt(rb.velocity()));
      body.setAngularVelocity(ToBt(rb.angularVelocity()) * body.getAngularFactor());
    }
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.updateInertiaTensor();
  rec.kinematic = kinematic;
  rec.applied = true;
  rec.appliedVersion = PB::Version(rb);
}

void BulletState::MirrorBody(BodyRecord& rec) {
  rec.rides = false;
  if (!rec.live) {
    RemoveBody(rec);
    return;
  }
  if (const platform::Transform* up = rec.rigidbody->transform()->parent()) {
    BodyRecord* above = LiveBodyAbove(up->gameObject());
    if (above && !above->rigidbody->isKinematic()) {
      ++riders;
      rec.rides = true;
    }
  }
  bool modeDirty = !rec.applied || rec.appliedVersion != PB::Version(*rec.rigidbody);
  if (rec.nextParts != rec.parts) rec.partsDirty = true;
  if (rec.partsDirty || !rec.body) {
    RebuildCompound(rec);
    modeDirty = true;  // inertia follows the shape
  }
  if (modeDirty) ApplyMode(rec);
  if (rec.posesDirty && !rec.parts.empty()) {
    // Parts moved within the body (an animated limb): same compound, new child poses.
    auto* compound = static_cast<btCompoundShape*>(rec.shape.get());
    for (int i = 0; i < static_cast<int>(rec.parts.size()); ++i)
      compound->updateChildTransform(i, rec.parts[static_cast<size_t>(i)]->pose, false);
    compound->recalculateLocalAabb();
    rec.shapeStamp = ++nextStamp;
    if (rec.inWorld) world.updateSingleAabb(rec.body.get());
  }
  rec.posesDirty = false;

  const Rigidbody& rb = *rec.rigidbody;
  if (rec.kinematic && rec.parts.empty()) {
    // Carried by the game with no collider of its own (the avatar's pieces until they fall
    // apart), a body touches nothing, stops no ray and pairs with nothing, yet each of its
    // moves would cost Bullet a search of both trees and a velocity: it stays out of the world
    // until it has parts or is let go, and then goes in where it is, as any body coming in.
    RemoveBody(rec);
    rec.appliedVelocity = PB::VelocityVersion(rb);
    return;
  }

  btRigidBody& body = *rec.body;
  const bool adding = !rec.inWorld;
  if (adding || !rec.hasMirror || !Same(rec.pose, rec.mirrored)) {
    // The game moved it (or it is new): Bullet takes the transform's word for it.
    body.setWorldTransform(rec.pose);
    if (!rec.kinematic || adding || !rec.hasMirror) body.setInterpolationWorldTransform(rec.pose);
    rec.mirrored = rec.pose;
    rec.written = rec.pose;
    rec.hasMirror = true;
    if (!rec.kinematic) body.activate(true);
    if (!adding) world.updateSingleAabb(&body);
  }
  if (adding) {
    const int group = rec.kinematic ? kKinematicGroup : kDynamicGroup;
    int mask =
        (rec.kinematic
             ? kSolidMask & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter)
             : kSolidMask) |
        kTriggerGroup;
    if (rec.parts.empty()) mask = 0;  // a body without colliders only falls
    world.addRigidBody(&body, group, mask);
    rec.inWorld = true;
    ++addedSinceOptimize;
    if (!rec.kinematic) body.activate(true);
  }

  if (rec.appliedVelocity != PB::VelocityVersion(rb)) {
    rec.appliedVelocity = PB::VelocityVersion(rb);
    if (!rec.kinematic) {
      body.setLinearVelocity(ToBt(rb.velocity()));
      // A locked axis does not turn however the game asks.
      body.setAngularVelocity(ToBt(rb.angularVelocity()) * body.getAngularFactor());
      body.activate(true);
    }
  }
}

void BulletState::ForgetTriggerTests() {
  triggerMemo.clear();
  for (auto& c : colliders) {
    c->stillAnswers.clear();
    c->carriedAnswers.clear();
  }
}

void BulletState::DropCollider(Collider* c) {
  auto it = colliderIndex.find(c);
  if (it == colliderIndex.end()) return;
  ColliderRecord* rec = it->second;
  ForgetTriggerTests();
  mirrorAll = true;
  if (rec->listed) std::erase(changedColliders, rec);
  Leave(*rec);
  // A body whose compound holds this shape leaves the world until its next rebuild.
  for (auto& b : bodies) {
    if (std::find(b->parts.begin(), b->parts.end(), rec) == b->parts.end()) continue;
    RemoveBody(*b);
    b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), rec), b->parts.end());
    b->partsDirty = true;
  }
  colliderIndex.erase(it);
  auto& same = byTransform[c->transform()];
  std::erase(same.colliders, rec);
  if (same.colliders.empty() && same.bodies.empty()) byTransform.erase(c->transform());
  colliders.erase(
      std::find_if(colliders.begin(), colliders.end(),
                   [&](const std::unique_ptr<ColliderRecord>& r) { return r.get() == rec; }));
  seenEpoch = ~0ull;  // bodies taken out come back on the next look
}

void BulletState::DropBody(Rigidbody* rb) {
  auto it = bodyIndex.find(rb);
  if (it == bodyIndex.end()) return;
  BodyRecord* rec = it->second;
  ForgetTriggerTests();
  mirrorAll = true;
  if (rec->listed) std::erase(changedBodies, rec);
  RemoveBody(*rec);
  for (auto& c : colliders) {
    if (c->owner != rec) continue;
    // Its parts stand alone (or join another body) on the next look.
    Leave(*c);
    c->owner = nullptr;
  }
  auto& same = byTransform[rb->transform()];
  std::erase(same.bodies, rec);
  if (same.colliders.empty() && same.bodies.empty()) byTransform.erase(rb->transform());
  bodyIndex.erase(it);
  bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                            [&](const std::unique_ptr<BodyRecord>& r) { return r.get() == rec; }));
  seenEpoch = ~0ull;
}

}  // namespace engine::physics
