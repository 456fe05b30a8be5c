/*
 * Puts the player's figure together from boxes and hands its renderers over for recolouring.
 * BuildAvatarBody makes the joints first, then hangs each box part on the joint it has to follow,
 * and last adds the motion, which gets its own copy of the finished rig. The renderers are grouped
 * in the AvatarBody by colour channel, and TargetBody passes those groups to the colour component.
 */
#include "scenes/avatar/avatar_body.h"

#include <string>
#include <utility>

#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/avatar/avatar_palette.h"
#include "scenes/avatar/humanoid_motion.h"
#include "scenes/blockout.h"

namespace scenes::avatar {

using frontend::ColourChannel;
using platform::Vec3;

AvatarBody BuildAvatarBody(platform::Scene& scene, platform::Transform* parent, int layer,
                           platform::Animator* animator, std::function<Vec3()> velocity) {
  AvatarBody body;
  body.rig = BuildHumanoidRig(scene, parent, "Avatar_Body", "Avatar", {}, layer);
  const HumanoidRig& rig = body.rig;
  body.root = rig.root->gameObject();
  auto part = [&](platform::Transform* joint, const char* name, ColourChannel c,
                  std::initializer_list<PartBox> boxes) {
    platform::MeshRenderer* r = AttachPart(scene, rig, joint, name, boxes, layer);
    const auto& palette = Palette(c);
    // front() on an empty list is undefined, so an empty palette leaves the renderer's material
    // unset here.
    if (!palette.empty()) r->material = palette.front();
    return r;
  };
  using C = ColourChannel;
  platform::Transform* head = rig.head;
  platform::Transform* chest = rig.chest;
  const auto& arm = rig.arms;
  const auto& leg = rig.legs;

  // Centres are places on the whole standing figure, not offsets from the joint; AttachPart
  // converts them. The hands hang on the forearms, so they follow the elbow without a wrist joint.
  body.skin = {
      part(head, "Avatar_Head", C::Skin, {{{0, 1.58f, 0}, {0.34f, 0.36f, 0.34f}}}),
      part(chest, "Avatar_Neck", C::Skin, {{{0, 1.37f, 0}, {0.13f, 0.1f, 0.13f}}}),
      part(arm[0].fore, "Avatar_Hands", C::Skin, {{{-0.33f, 0.76f, 0}, {0.1f, 0.13f, 0.11f}}}),
      part(arm[1].fore, "Avatar_Hands_R", C::Skin, {{{0.33f, 0.76f, 0}, {0.1f, 0.13f, 0.11f}}}),
  };
  body.hair = {
      part(head, "Avatar_HairTop", C::Hair, {{{0, 1.785f, -0.01f}, {0.37f, 0.1f, 0.37f}}}),
      part(head, "Avatar_HairBack", C::Hair,
           {{{0, 1.6f, -0.165f}, {0.37f, 0.32f, 0.06f}},
            {{0, 1.72f, 0.17f}, {0.37f, 0.06f, 0.04f}}}),
  };
  // The head's front face is at z = 0.17 and the eyes reach 0.172 + 0.006 = 0.178, so they stand
  // just proud of it.
  body.eyes = part(head, "Avatar_Eyes", C::Eye,
                   {{{-0.075f, 1.6f, 0.172f}, {0.06f, 0.05f, 0.012f}},
                    {{0.075f, 1.6f, 0.172f}, {0.06f, 0.05f, 0.012f}}});
  // Neighbouring boxes overlap at the joints so that no gap shows there: the thigh box ends at
  // 0.575 - 0.175 = 0.4 and the shin box starts at 0.25 + 0.18 = 0.43, on either side of the knee
  // at 0.41.
  body.cloths = {
      part(chest, "Avatar_Jacket", C::Cloths, {{{0, 1.04f, 0}, {0.5f, 0.6f, 0.28f}}}),
      // Upper sleeves from the shoulder to the elbow, the lower ones on the forearms.
      part(arm[0].upper, "Avatar_Sleeves", C::Cloths,
           {{{-0.33f, 1.18f, 0}, {0.13f, 0.28f, 0.14f}}}),
      part(arm[1].upper, "Avatar_Sleeves_R", C::Cloths,
           {{{0.33f, 1.18f, 0}, {0.13f, 0.28f, 0.14f}}}),
      part(arm[0].fore, "Avatar_Sleeves_LowerL", C::Cloths,
           {{{-0.33f, 0.93f, 0}, {0.12f, 0.25f, 0.13f}}}),
      part(arm[1].fore, "Avatar_Sleeves_LowerR", C::Cloths,
           {{{0.33f, 0.93f, 0}, {0.12f, 0.25f, 0.13f}}}),
      // The seat across the hips, then each leg in two, thigh and shin.
      part(rig.pelvis, "Avatar_Trousers", C::Cloths, {{{0, 0.7f, 0}, {0.42f, 0.12f, 0.2f}}}),
      part(leg[0].thigh, "Avatar_Trousers_ThighL", C::Cloths,
           {{{-0.12f, 0.575f, 0}, {0.18f, 0.35f, 0.2f}}}),
      part(leg[1].thigh, "Avatar_Trousers_ThighR", C::Cloths,
           {{{0.12f, 0.575f, 0}, {0.18f, 0.35f, 0.2f}}}),
      part(leg[0].shin, "Avatar_Trousers_ShinL", C::Cloths,
           {{{-0.12f, 0.25f, 0}, {0.17f, 0.36f, 0.19f}}}),
      part(leg[1].shin, "Avatar_Trousers_ShinR", C::Cloths,
           {{{0.12f, 0.25f, 0}, {0.17f, 0.36f, 0.19f}}}),
  };
  body.scarf =
      part(chest, "Avatar_Scarf", C::Scarf,
           {{{0, 1.3f, 0}, {0.44f, 0.09f, 0.32f}}, {{0.1f, 1.13f, 0.155f}, {0.1f, 0.28f, 0.03f}}});
  body.mallet = part(chest, "Avatar_Mallet", C::Mallet,
                     {{{0.12f, 1.06f, -0.19f}, {0.05f, 0.72f, 0.05f}},
                      {{0.12f, 1.44f, -0.19f}, {0.3f, 0.16f, 0.16f}}});

  // The shoes are not a channel: always the same dark leather.
  static const auto leather = FlatMaterial("Avatar_Shoes", platform::Color::FromBytes(40, 30, 26));
  // The shoe renderers are not kept in the body, so TargetBody cannot hand them on for
  // recolouring.
  AttachPart(scene, rig, leg[0].foot, "Avatar_Shoes",
             {{{-0.12f, 0.04f, 0.03f}, {0.19f, 0.08f, 0.27f}}}, layer)
      ->material = leather;
  AttachPart(scene, rig, leg[1].foot, "Avatar_Shoes_R",
             {{{0.12f, 0.04f, 0.03f}, {0.19f, 0.08f, 0.27f}}}, layer)
      ->material = leather;

  body.motion = body.root->AddComponent<HumanoidMotion>();
  // The motion's Start and LateUpdate return at once while rig.root is null, so the feet are only
  // planted if the rig is in place by then.
  body.motion->rig = rig;
  body.motion->animator = animator;
  // The parameter is unspecified after the move, so the test below asks the motion's member
  // instead.
  body.motion->velocity = std::move(velocity);
  // Nothing drives a body on display (the colour screen's): it stands on whatever carries it,
  // its feet turning with the stand rather than stepping round on it.
  if (!animator && !body.motion->velocity) body.motion->ground = parent;
  return body;
}

// Writes no material: the parts go on wearing what BuildAvatarBody gave them.
void TargetBody(const AvatarBody& body, frontend::AvatarColours& colours) {
  colours.SkinParts = body.skin;
  colours.HairParts = body.hair;
  colours.EyePart = body.eyes;
  colours.ClothsParts = body.cloths;
  colours.ScarfPart = body.scarf;
  colours.MalletPart = body.mallet;
}

}  // namespace scenes::avatar
