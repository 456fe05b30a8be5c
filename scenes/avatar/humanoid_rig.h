#pragma once
// A figure of rigid parts hung on a skeleton of joints: the avatar (in the level and on the
// colour screen) and the intro's officer share it, so one motion drives them all. Parts are
// ordinary mesh renderers parented to the joints; posing a figure is setting joint rotations, so
// the renderer draws it like any other object and needs no skinning.
//
// The figure stands with its feet on the origin of its parent and faces +z. Index 0 of the legs
// and arms is the figure's -x side, index 1 its +x side.
#include <initializer_list>
#include <string>

#include "platform/math.h"

namespace platform {
class MeshRenderer;
struct Material;
class Scene;
class Transform;
}  // namespace platform

namespace scenes::avatar {

struct HumanoidProportions {
  float hipHeight = 0.74f;  // the hip joints above the soles, standing straight
  float hipWidth = 0.12f;   // each hip joint from the middle
  float thigh = 0.33f;      // hip to knee
  float shin = 0.33f;       // knee to ankle
  float ankleHeight = 0.08f;
  float neckHeight = 1.34f;
  float shoulderHeight = 1.3f;
  float shoulderWidth = 0.33f;
  float upperArm = 0.26f;
  float foreArm = 0.26f;

  float legLength() const { return thigh + shin; }
};

struct HumanoidRig {
  platform::Transform* root = nullptr;    // rises and sinks with the hips
  platform::Transform* pelvis = nullptr;  // at the hips; the legs hang from it
  platform::Transform* chest = nullptr;   // the trunk, bending at the waist
  platform::Transform* head = nullptr;    // turns at the neck
  struct Leg {
    platform::Transform* thigh = nullptr;
    platform::Transform* shin = nullptr;
    platform::Transform* foot = nullptr;  // at the ankle, kept level
  } legs[2];
  struct Arm {
    platform::Transform* upper = nullptr;  // at the shoulder
    platform::Transform* fore = nullptr;   // at the elbow
  } arms[2];
  HumanoidProportions size;
};

// The joints under `parent`: the root is named `rootName`, the joints `prefix` + "_Hips",
// "_Chest", "_Neck", "_Thigh_L", "_Shin_L", "_Foot_L", "_UpperArm_L", "_ForeArm_L" (and _R).
HumanoidRig BuildHumanoidRig(platform::Scene& scene, platform::Transform* parent,
                             const std::string& rootName, const std::string& prefix,
                             const HumanoidProportions& size, int layer = 0);

struct PartBox {
  platform::Vec3 center;  // where the box sits on the figure standing at rest, feet at 0
  platform::Vec3 size;
};

// A part made of boxes, given where they sit on the figure at rest, hung on `joint` so it
// follows it.
platform::MeshRenderer* AttachPart(platform::Scene& scene, const HumanoidRig& rig,
                                   platform::Transform* joint, const std::string& name,
                                   std::initializer_list<PartBox> boxes, int layer);

}  // namespace scenes::avatar
