#pragma once
// The player's avatar as separate parts per colour channel, feet at the origin, facing +z. The
// colour screen's preview and the third-person level build the same body through this, so what
// the player picked is what the level shows. The parts hang on the joints of a humanoid rig and
// a HumanoidMotion on "Avatar_Body" poses them.
#include <functional>

#include "frontend/avatar_colours.h"
#include "platform/game_object.h"
#include "scenes/avatar/humanoid_rig.h"

namespace platform {
class Animator;
class Scene;
class Transform;
}  // namespace platform

namespace scenes::avatar {

class HumanoidMotion;

struct AvatarBody {
  platform::GameObject* root = nullptr;  // "Avatar_Body"
  frontend::RendererList skin;           // head, neck, hands
  frontend::RendererList hair;
  platform::MeshRenderer* eyes = nullptr;
  frontend::RendererList cloths;  // jacket, sleeves, trousers
  platform::MeshRenderer* scarf = nullptr;
  platform::MeshRenderer* mallet = nullptr;  // the toy mallet slung on the back
  HumanoidRig rig;
  HumanoidMotion* motion = nullptr;
};

// Every part wears material 0 of its channel until a colour component says otherwise. `layer`
// goes on every part (the level keeps the body off the focus ray's layers). The motion reads
// `animator` (none: the body stands idle) and `velocity` (none: how far `parent` moved).
AvatarBody BuildAvatarBody(platform::Scene& scene, platform::Transform* parent, int layer = 0,
                           platform::Animator* animator = nullptr,
                           std::function<platform::Vec3()> velocity = {});

// Points the six targets of `colours` at the body's renderers.
void TargetBody(const AvatarBody& body, frontend::AvatarColours& colours);

}  // namespace scenes::avatar
