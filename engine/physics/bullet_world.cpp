#include "engine/physics/bullet_world.h"

#include "engine/physics/world_state.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"

namespace engine::physics {

BulletWorld::BulletWorld(platform::Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

BulletWorld::~BulletWorld() = default;

void BulletWorld::Step(float dt) {
  BulletState& s = *impl_;
  s.SyncIfChanged();
  // The engine already runs fixed steps: one Bullet step of exactly that length each.
  s.world.stepSimulation(dt, 0, dt);
  if (s.WriteBack()) {
    // Only our own writes moved transforms since the mirroring, and Bullet agrees with them;
    // unless a trigger or a body rides on a moved body and needs its pose again.
    if (s.riders == 0)
      s.seenEpoch = platform::PhysicsBackend::TransformChanges(s.scene);
    else
      s.Sync(false);
  }
  s.SendTriggerEvents();
}

bool BulletState::WriteBack() {
  bool moved = false;
  for (auto& b : bodies) {
    if (!b->inWorld || b->kinematic) continue;
    const btRigidBody& body = *b->body;
    const btTransform& now = body.getWorldTransform();
    if (!Same(now, b->written)) {
      platform::Transform* t = b->rigidbody->transform();
      t->SetPosition(FromBt(now.getOrigin()));
      t->SetRotation(FromBt(now.getRotation()));
      b->written = now;
      b->mirrored = RigidPoseOf(*t);
      moved = true;
    }
    platform::PhysicsBackend::WriteBackVelocity(*b->rigidbody, FromBt(body.getLinearVelocity()),
                                                FromBt(body.getAngularVelocity()));
  }
  return moved;
}

void BulletWorld::Forget(platform::Component* component) {
  BulletState& s = *impl_;
  platform::GameObject* object = component->gameObject();
  if (auto* col = dynamic_cast<platform::Collider*>(component))
    s.DropCollider(col);
  else if (auto* rb = dynamic_cast<platform::Rigidbody*>(component))
    s.DropBody(rb);
  // Its object is on its way out: its contacts end without a word.
  std::erase_if(s.contacts, [&](const TriggerContact& c) {
    return c.trigger == component || c.other == object;
  });
}

namespace {

// Lists the record of a changed collider or body for the next mirroring, once. One without a
// record yet is found with every other newcomer.
template <typename Key, typename Record>
void ListChange(const std::unordered_map<const Key*, Record*>& index, const Key* key,
                std::vector<Record*>& changed) {
  auto it = index.find(key);
  if (it == index.end() || it->second->listed) return;
  it->second->listed = true;
  changed.push_back(it->second);
}

}  // namespace

void BulletWorld::Changed(platform::Collider* collider) {
  ListChange(impl_->colliderIndex, collider, impl_->changedColliders);
}

void BulletWorld::Changed(platform::Rigidbody* body) {
  ListChange(impl_->bodyIndex, body, impl_->changedBodies);
}

int BulletWorld::collisionObjectCount() const {
  return impl_->world.getNumCollisionObjects();
}

long BulletWorld::mirrorings() const {
  return impl_->mirrorings;
}

std::unique_ptr<platform::PhysicsWorld> MakeBulletWorld(platform::Scene& scene) {
  return std::make_unique<BulletWorld>(scene);
}

}  // namespace engine::physics
