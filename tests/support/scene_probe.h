#pragma once
// Small readings and settings of a running level that many tests share.
#include "game/chasers/dozara.h"
#include "game/chasers/vudi.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace testing_support {

// The world centre of an object's box collider (its pivot when it has none): where a player
// aims to put it in the middle of the view.
inline platform::Vec3 CentreOf(const platform::GameObject& g) {
  auto* box = g.GetComponent<platform::BoxCollider>();
  return g.transform()->TransformPoint(box ? box->center() : platform::Vec3{});
}

// Switches off both chasers' rules, so that a test about something else (a walk, the prompts)
// is not ended by one passing by; their chase and catch have tests of their own.
inline void CalmChasers(platform::Scene& scene) {
  scene.ForEachComponent<game::Dozara>([](game::Dozara& c) { c.SetEnabled(false); });
  scene.ForEachComponent<game::Vudi>([](game::Vudi& c) { c.SetEnabled(false); });
}

// High over the middle of the yard, looking straight down: the whole carnival in view. The
// level's own camera is switched off and the eye takes its tag, which the renderer follows.
inline void LookDownOnTheYard(platform::Scene& scene) {
  if (platform::GameObject* main = scene.Find("MainCamera"))
    main->GetComponent<platform::Camera>()->SetEnabled(false);
  platform::GameObject* eye = scene.CreateGameObject("TestEye");
  eye->tag = "MainCamera";
  eye->transform()->SetPosition({0, 60, 0});
  eye->transform()->SetRotation(
      platform::Quat::LookRotation(platform::Vec3{0, -1, 0}, platform::Vec3::Forward()));
  eye->AddComponent<platform::Camera>()->fieldOfView = 70;
}

}  // namespace testing_support
