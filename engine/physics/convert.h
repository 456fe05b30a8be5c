#pragma once
// Between the game's maths and Bullet's. Both rotate vectors the same way (q v q*), so a
// quaternion crosses over component by component; the left-handed convention of the game does
// not matter to the simulation.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math.h"
#include "platform/transform.h"

namespace engine::physics {

inline btVector3 ToBt(platform::Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(platform::Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline platform::Vec3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline platform::Quat FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}

// Where a transform's world matrix puts its object: a position, a rotation, and what the matrix
// does along the rotated axes. That is a scale, unless a rotated child of an unevenly scaled
// parent is sheared; then its three columns shape the collider as it is drawn.
struct WorldPose {
  platform::Vec3 position;
  platform::Quat rotation;
  platform::Vec3 scale = platform::Vec3::One();
  bool sheared = false;
  platform::Vec3 shear[3];  // the matrix's columns in the rotation's frame, when sheared
  btTransform Rigid() const { return btTransform(ToBt(rotation), ToBt(position)); }
  // A point of the object's own space in the world.
  platform::Vec3 Place(platform::Vec3 local) const;
};

WorldPose PoseOf(const platform::Transform& t);
// Only where it is and how it is turned: a body's pose.
inline btTransform RigidPoseOf(const platform::Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

inline bool Same(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

}  // namespace engine::physics
