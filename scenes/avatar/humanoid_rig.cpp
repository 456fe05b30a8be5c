/*
 * Builds a skeleton of joints from a set of proportions and hangs box parts on it.
 * BuildHumanoidRig places every joint by its offset from its parent, and AttachPart adds those
 * offsets up again to turn figure coordinates into joint coordinates. Each part becomes one mesh
 * on its own child object, so turning a joint carries the part along.
 */
#include "scenes/avatar/humanoid_rig.h"

#include <memory>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "scenes/blockout.h"

namespace scenes::avatar {

namespace {

using platform::Vec3;

// `at` is the offset from `parent`, not a place on the figure.
platform::Transform* Joint(platform::Scene& scene, platform::Transform* parent,
                           const std::string& name, Vec3 at, int layer) {
  platform::GameObject* g = scene.CreateGameObject(name, parent);
  g->layer = layer;
  g->transform()->SetLocalPosition(at);
  return g->transform();
}

// Where `joint` sits on the figure at rest: the sum of the local offsets up to the root (every
// joint is built unturned).
Vec3 RestPosition(const HumanoidRig& rig, const platform::Transform* joint) {
  // The root's own offset is left out, as the motion moves it. For the left foot with the default
  // sizes: y = -0.33 - 0.33 + 0 + 0.74 = 0.08, x = -0.12.
  Vec3 p;
  for (const platform::Transform* t = joint; t && t != rig.root; t = t->parent())
    p += t->localPosition();
  return p;
}

}  // namespace

HumanoidRig BuildHumanoidRig(platform::Scene& scene, platform::Transform* parent,
                             const std::string& rootName, const std::string& prefix,
                             const HumanoidProportions& size, int layer) {
  HumanoidRig rig;
  rig.size = size;
  rig.root = Joint(scene, parent, rootName, {}, layer);
  rig.pelvis = Joint(scene, rig.root, prefix + "_Hips", {0, size.hipHeight, 0}, layer);
  // At the same point as the pelvis but a separate joint, so the trunk can lean without taking the
  // legs along.
  rig.chest = Joint(scene, rig.pelvis, prefix + "_Chest", {}, layer);
  // Heights are measured from the soles, while the chest sits at hip height: 1.34 - 0.74 = 0.6
  // above it.
  rig.head =
      Joint(scene, rig.chest, prefix + "_Neck", {0, size.neckHeight - size.hipHeight, 0}, layer);
  const char* side[2] = {"_L", "_R"};
  for (int i = 0; i < 2; ++i) {
    const float s = i == 0 ? -1.0f : 1.0f;
    HumanoidRig::Leg& leg = rig.legs[i];
    leg.thigh =
        Joint(scene, rig.pelvis, prefix + "_Thigh" + side[i], {s * size.hipWidth, 0, 0}, layer);
    leg.shin = Joint(scene, leg.thigh, prefix + "_Shin" + side[i], {0, -size.thigh, 0}, layer);
    // Ends up at hipHeight less both bones, 0.74 - 0.66 = 0.08. The motion aims the ankle at
    // ankleHeight, so these sizes have to agree.
    leg.foot = Joint(scene, leg.shin, prefix + "_Foot" + side[i], {0, -size.shin, 0}, layer);
    HumanoidRig::Arm& arm = rig.arms[i];
    arm.upper = Joint(scene, rig.chest, prefix + "_UpperArm" + side[i],
                      {s * size.shoulderWidth, size.shoulderHeight - size.hipHeight, 0}, layer);
    arm.fore =
        Joint(scene, arm.upper, prefix + "_ForeArm" + side[i], {0, -size.upperArm, 0}, layer);
  }
  return rig;
}

platform::MeshRenderer* AttachPart(platform::Scene& scene, const HumanoidRig& rig,
                                   platform::Transform* joint, const std::string& name,
                                   std::initializer_list<PartBox> boxes, int layer) {
  const Vec3 at = RestPosition(rig, joint);
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = name;
  for (const PartBox& b : boxes) {
    // A left shoe centred at (-0.12, 0.04, 0.03) on an ankle at (-0.12, 0.08, 0) gets the offset
    // (0, -0.04, 0.03).
    auto one = BoxMesh(b.size, b.center - at);
    // Taken before the vertices are appended: a second box starts at 24, so its index 0 becomes
    // 24.
    const auto base = static_cast<unsigned>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), one->vertices.begin(), one->vertices.end());
    mesh->normals.insert(mesh->normals.end(), one->normals.begin(), one->normals.end());
    for (unsigned i : one->indices) mesh->indices.push_back(base + i);
  }
  // Stays at the joint's origin, since the vertices already carry the offset.
  platform::GameObject* g = scene.CreateGameObject(name, joint);
  g->layer = layer;
  g->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
  return g->AddComponent<platform::MeshRenderer>();
}

}  // namespace scenes::avatar
