/*
 * Builds a complete chase scene in code and gives tests raw pointers into it. BuildYard fills a
 * Yard from a YardSettings, AddChaser makes each chaser with the components and references it
 * needs, and CatchTest registers the build as a scene callback, so it runs again on a reload. The
 * callback reads the settings when the scene loads, which is why they must be set before Boot. A
 * reload refills the same Yard, so a pointer copied out of it earlier still refers to the old
 * scene.
 */
#pragma once
// A small yard to be caught in: a walkable floor, the real player rig, the two chasers with
// their agents, bodies and sounds, the catch views on the camera rig, the ragdoll on the player
// and the overlays and panels a catch touches. Rebuilt on every load, so a reload after a
// catch brings fresh chasers.
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "game/chasers/dozara.h"
#include "game/chasers/game_over_transition.h"
#include "game/chasers/look_at_target.h"
#include "game/chasers/ragdoll_activator.h"
#include "game/chasers/vudi.h"
#include "game/interaction/inventory_manager.h"
#include "game/level/timer.h"
#include "kit/camera_controller.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level/player_rig.h"

namespace chasers_test {

using platform::GameObject;
using platform::Vec3;

inline constexpr int kYard = 4;

// Tests find a sound by its name, as in PlayCount("jumpscare"). The samples are one constant value
// and only give the clip some length.
inline std::shared_ptr<platform::AudioClip> Clip(const std::string& name) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(22050, 500);
  return clip;
}

// By default both chasers stand 12 units from the player: too far for a catch, yet inside Dozara's
// chase radius of 30.
struct YardSettings {
  bool firstPerson = false;
  bool withDozara = true;
  bool withVudi = true;
  Vec3 playerAt{0, 0, 0};
  Vec3 dozaraAt{-12, 0, 0};
  Vec3 vudiAt{12, 0, 0};
  // Also Dozara's catch distance. For Vudi the stopping distance only decides where its agent
  // halts, since it catches at 1.7 regardless.
  float dozaraStopping = 1.5f;
  float vudiStopping = 1.0f;
  float dozaraRadius = 30.0f;
  // Dozara has no such setting, because its speed comes from the "BotSpeed" preference.
  float vudiSpeed = 3.0f;
};

// The pointers are borrowed from the scene. A chaser that was left out stays null, and so does its
// view; parts stays empty when the rig has no tumbo.
struct Yard {
  scenes::level::PlayerRig rig;
  game::Dozara* dozara = nullptr;
  game::Vudi* vudi = nullptr;
  game::InventoryManager* inventory = nullptr;
  game::Timer* timer = nullptr;
  game::RagdollActivator* ragdoll = nullptr;
  game::LookAtTarget* look = nullptr;
  game::GameOverTransition* flight = nullptr;
  GameObject* bloodCanvas = nullptr;
  GameObject* gameOverPanel = nullptr;
  GameObject* blackPanel = nullptr;
  GameObject* dozaraView = nullptr;
  GameObject* vudiView = nullptr;
  std::vector<GameObject*> parts;
  platform::Scene* scene = nullptr;
  // Counts the loads, so a test can tell a reload (2) from a scene that kept running (1).
  int builds = 0;

  platform::NavMeshAgent* Agent(GameObject* g) const {
    return g->GetComponent<platform::NavMeshAgent>();
  }
  // Depends on AddChaser naming the child "model"; the lookup result is used without a null check.
  platform::Animator* Body(GameObject* chaser) const {
    return chaser->transform()->Find("model")->gameObject()->GetComponent<platform::Animator>();
  }
};

// A template because it fills fields of the same names on both chaser types. The rig, inventory
// and timer must already be in y, as their pointers are copied here. The game-over view goes back
// through the reference parameter.
template <class C>
C* AddChaser(platform::Scene& s, Yard& y, const char* name, Vec3 at, float speed, float stopping,
             GameObject*& view) {
  GameObject* g = s.CreateGameObject(name);
  g->transform()->SetPosition(at);
  auto* agent = g->AddComponent<platform::NavMeshAgent>();
  agent->speed = speed;
  agent->stoppingDistance = stopping;
  agent->acceleration = 40.0f;
  auto* music = g->AddComponent<platform::AudioSource>();
  music->clip = Clip(std::string(name) + "_music");
  music->loop = true;
  // Music that starts by itself gives a catch something to silence, which the tests check through
  // isPlaying.
  music->playOnAwake = true;
  GameObject* body = s.CreateGameObject("model", g->transform());
  auto* chaser = g->AddComponent<C>();
  chaser->model = body->AddComponent<platform::Animator>();
  chaser->Player = y.rig.player;
  chaser->_Canvas = y.rig.canvas;
  chaser->CameraController = y.rig.cameraRig;
  chaser->inventory = y.inventory;
  chaser->timer = y.timer;
  view = s.CreateGameObject(std::string(name) + "_View", g->transform());
  // Two units up and two ahead of the chaser, turned 180 degrees to look back at it. Being a
  // child, the view moves along with the chaser.
  view->transform()->SetLocalPosition({0, 2, 2});
  view->transform()->SetLocalEulerAngles({15, 180, 0});
  return chaser;
}

// The order matters: the rig, inventory, timer and camera parts come first because the chasers
// take pointers to them, and the links between the chasers come last because they need both.
inline void BuildYard(platform::Scene& s, Yard& y, const YardSettings& set) {
  // Saved across the reset below, which would otherwise set the count back to 0 on each load.
  const int builds = y.builds;
  y = Yard{};
  y.builds = builds + 1;
  y.scene = &s;
  GameObject* floor = s.CreateGameObject("Floor");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which player
  // and chasers are placed.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<platform::BoxCollider>()->SetSize({60, 1, 60});
  floor->AddComponent<platform::NavMeshStatic>();

  scenes::level::PlayerRigLayout layout;
  layout.firstPerson = set.firstPerson;
  layout.spawnPosition = set.playerAt;
  y.rig = scenes::level::BuildPlayerRig(s, layout);
  y.ragdoll = y.rig.player->AddComponent<game::RagdollActivator>();
  if (y.rig.tumbo) {
    const std::pair<const char*, float> partHeights[] = {{"Hips", 1.0f}, {"Head", 1.7f}};
    for (auto [name, height] : partHeights) {
      GameObject* part = s.CreateGameObject(name, y.rig.tumbo->transform());
      part->transform()->SetLocalPosition({0, height, 0});
      auto* body = part->AddComponent<platform::Rigidbody>();
      // Kinematic is the state before the ragdoll; the tests take a part that is no longer
      // kinematic as the sign that it was let loose.
      body->SetKinematic(true);
      body->SetUseGravity(false);
      part->AddComponent<platform::BoxCollider>()->SetTrigger(true);
      y.parts.push_back(part);
    }
    y.ragdoll->Ragdoll_Parts = y.parts;
    y.ragdoll->Torso = s.CreateGameObject("Torso", y.rig.tumbo->transform());
    y.ragdoll->Torso->AddComponent<platform::SkinnedMeshRenderer>();
    y.ragdoll->Badge = s.CreateGameObject("Badge", y.rig.tumbo->transform());
    y.ragdoll->Badge->AddComponent<platform::MeshRenderer>();
  }

  y.inventory = s.CreateGameObject("InventoryManager")->AddComponent<game::InventoryManager>();
  GameObject* countdown = s.CreateGameObject("Timer");
  countdown->AddComponent<platform::Text>();
  y.timer = countdown->AddComponent<game::Timer>();
  y.bloodCanvas = s.CreateGameObject("_BloodCanvas");
  y.bloodCanvas->SetActive(false);
  y.gameOverPanel = s.CreateGameObject("GameOverPanel");
  y.gameOverPanel->SetActive(false);
  // Left active, unlike the two objects above, so that the last life can be seen to hide it.
  y.blackPanel = s.CreateGameObject("BlackPanel");
  GameObject* scare = s.CreateGameObject("Jumpscare");
  auto* jumpscare = scare->AddComponent<platform::AudioSource>();
  jumpscare->clip = Clip("jumpscare");

  y.look = y.rig.cameraRig->AddComponent<game::LookAtTarget>();
  y.flight = y.rig.cameraRig->AddComponent<game::GameOverTransition>();
  y.flight->child_camera = y.rig.camera->transform();
  y.flight->transitionSpeed = 2.0f;

  if (set.withDozara) {
    y.dozara =
        AddChaser<game::Dozara>(s, y, "Dozara", set.dozaraAt, 0, set.dozaraStopping, y.dozaraView);
    y.dozara->MobDistanceRun = set.dozaraRadius;
    y.look->Tumbo = y.dozara->model->transform();
    // Dozara's view is the flight's starting target. Vudi carries its own view below, and after
    // its catch the tests expect other_camera to point there instead.
    y.flight->other_camera = y.dozaraView->transform();
  }
  if (set.withVudi) {
    y.vudi = AddChaser<game::Vudi>(s, y, "Vudi", set.vudiAt, set.vudiSpeed, set.vudiStopping,
                                   y.vudiView);
    y.vudi->vudi_gameover_camera = y.vudiView->transform();
  }
  // Generic because the two chasers are different types; the null check lets a yard with one
  // chaser go through the same two calls.
  auto fill = [&](auto* chaser) {
    if (!chaser) return;
    chaser->FirstPerson = set.firstPerson;
    chaser->jumpscare = jumpscare;
    chaser->_BloodCanvas = y.bloodCanvas;
    chaser->GameOverPanel = y.gameOverPanel;
    chaser->BlackPanel = y.blackPanel;
  };
  fill(y.dozara);
  fill(y.vudi);
  // Each chaser holds the other's music so that one catch can silence both. With a single chaser
  // these fields are left as they were constructed.
  if (y.dozara && y.vudi) {
    y.dozara->vudi_music = y.vudi->gameObject()->GetComponent<platform::AudioSource>();
    y.vudi->dozara_music = y.dozara->gameObject()->GetComponent<platform::AudioSource>();
  }
}

// The runner with the yard registered; each test picks its settings before booting.
struct CatchTest : ::testing::Test {
  app::Runner r{Options()};
  Yard y;
  YardSettings settings;

  static app::Runner::Options Options() {
    app::Runner::Options o;
    o.registerScenes = false;
    return o;
  }
  // The preferences are written before the runner boots because Dozara takes its speed from
  // "BotSpeed" when the yard loads. Five lives leave room for a catch that reloads instead of
  // ending the game.
  void Boot() {
    r.engine().scenes().Register(kYard, "yard",
                                 [this](platform::Scene& s) { BuildYard(s, y, settings); });
    r.prefs().SetInt("Lifes", 5);
    r.prefs().SetFloat("BotSpeed", 3.0f);
    r.Boot(kYard);
  }
  // Puts the player `d` units along +x from the chaser; seen by the chaser's next frame.
  void PlayerAt(Vec3 p) { y.rig.player->transform()->SetPosition(p); }
  int Warnings() { return r.haptics().Count(platform::HapticType::Warning); }
};

}  // namespace chasers_test
