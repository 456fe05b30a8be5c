#include "scenes/level/level_chasers.h"

#include <string>

#include "frontend/skin_changer.h"
#include "game/chasers/chaser_body_motion.h"
#include "game/chasers/dozara.h"
#include "game/chasers/dozara_foot_steps.h"
#include "game/chasers/game_over_transition.h"
#include "game/chasers/look_at_target.h"
#include "game/chasers/ragdoll_activator.h"
#include "game/chasers/vudi.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/blockout.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_sounds.h"
#include "scenes/ui_parts.h"

namespace scenes::level {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

// The doorways the chasers must not walk through while their doors are shut.
// (The exit stays solid: once it opens the chasers are gone.)
const char* const kDoors[] = {"GREEN_DOOR", "RED_DOOR", "BLUE_DOOR", "ORANGE_DOOR", "YELLOW_DOOR"};

// The body stands on the chaser's origin: legs, trunk, arms and a head, in the chaser's colour.
struct Body {
  platform::Animator* animator;
  platform::Transform* face;
};

Body MakeBody(Scene& scene, GameObject* chaser, Color color, float stepHz) {
  // The level builder's block stands in until the body exists: the body replaces it.
  if (auto* block = chaser->GetComponent<platform::MeshRenderer>()) block->SetEnabled(false);
  GameObject* model = scene.CreateGameObject("model", chaser->transform());
  auto* animator = model->AddComponent<platform::Animator>();
  animator->SetFloat("Speed", 0.0f);
  auto* steps = model->AddComponent<platform::AudioSource>();
  steps->clip = Tone(chaser->name + "_Step", 90, 60, 0.12f, Wave::Noise, 0.6f);
  steps->spatialBlend = 1.0f;
  steps->maxDistance = 20.0f;
  auto* feet = model->AddComponent<game::DozaraFootSteps>();

  const Color dark{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f};
  auto limb = [&](const char* name, Vec3 hip, Vec3 size, Color c) {
    // The pivot is at the top of the limb, so a swing turns it about the hip or shoulder.
    GameObject* g = MakeBox(scene, chaser->name + "_" + name, hip, size, c, false,
                            model->transform(), {0, -size.y * 0.5f, 0});
    g->transform()->SetLocalPosition(hip);
    return g->transform();
  };
  auto* motion = model->AddComponent<game::ChaserBodyMotion>();
  motion->animator = animator;
  motion->leftLeg = limb("LeftLeg", {-0.2f, 1.0f, 0}, {0.25f, 1.0f, 0.25f}, dark);
  motion->rightLeg = limb("RightLeg", {0.2f, 1.0f, 0}, {0.25f, 1.0f, 0.25f}, dark);
  motion->leftArm = limb("LeftArm", {-0.5f, 1.9f, 0}, {0.2f, 0.9f, 0.2f}, color);
  motion->rightArm = limb("RightArm", {0.5f, 1.9f, 0}, {0.2f, 0.9f, 0.2f}, color);
  motion->stepsPerSecond = stepHz;
  motion->footfall.AddListener([feet] { feet->anim_footsteps(); });
  MakeBox(scene, chaser->name + "_Trunk", {}, {0.8f, 1.0f, 0.45f}, color, false, model->transform(),
          {0, 1.5f, 0});
  GameObject* head = MakeBox(scene, chaser->name + "_Head", {}, {0.45f, 0.45f, 0.45f},
                             Color{0.95f, 0.9f, 0.85f}, false, model->transform(), {0, 2.3f, 0});
  GameObject* face = scene.CreateGameObject(chaser->name + "_Face", head->transform());
  face->transform()->SetLocalPosition({0, 2.3f, 0.2f});
  return {animator, face->transform()};
}

// A camera pose in front of the chaser, looking back at its face: where the catch ends.
platform::Transform* CatchView(Scene& scene, GameObject* chaser, const char* name) {
  GameObject* view = scene.CreateGameObject(name, chaser->transform());
  view->transform()->SetLocalPosition({0.6f, 2.0f, 2.2f});
  view->transform()->SetLocalEulerAngles({8, 195, 0});
  return view->transform();
}

platform::NavMeshAgent* AddAgent(GameObject* chaser, float speed, float stopping, float radius) {
  auto* agent = chaser->AddComponent<platform::NavMeshAgent>();
  agent->speed = speed;
  agent->stoppingDistance = stopping;
  agent->radius = radius;
  agent->height = 2.4f;
  agent->acceleration = 12.0f;
  agent->angularSpeed = 360.0f;
  return agent;
}

GameObject* FullScreen(Scene& scene, const std::string& name, GameObject* canvas, Color color) {
  GameObject* g = scene.CreateGameObject(name, canvas->transform());
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->ignoreSafeArea = true;  // the tint covers the whole screen, notch included
  auto* image = g->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = false;  // an overlay never takes a press meant for the panels
  return g;
}

// The avatar falls apart into these on a third-person catch; until then they ride along as
// kinematic, walk-through pieces of the avatar.
void BuildRagdoll(Scene& scene, LevelRefs& refs, game::RagdollActivator* ragdoll) {
  if (refs.firstPerson || !refs.avatar) return;
  GameObject* avatar = refs.avatar->gameObject();
  if (auto* block = avatar->GetComponent<platform::MeshRenderer>()) block->SetEnabled(false);
  const Color skin{0.9f, 0.75f, 0.6f};
  const Color cloth{0.25f, 0.35f, 0.6f};
  struct Part {
    const char* name;
    Vec3 at;  // from the avatar's feet
    Vec3 size;
    Color color;
  };
  const Part parts[] = {
      {"Ragdoll_Head", {0, 1.55f, 0}, {0.3f, 0.3f, 0.3f}, skin},
      {"Ragdoll_Chest", {0, 1.15f, 0}, {0.5f, 0.5f, 0.3f}, cloth},
      {"Ragdoll_Hips", {0, 0.8f, 0}, {0.45f, 0.25f, 0.28f}, cloth},
      {"Ragdoll_LeftArm", {-0.35f, 1.1f, 0}, {0.14f, 0.6f, 0.14f}, skin},
      {"Ragdoll_RightArm", {0.35f, 1.1f, 0}, {0.14f, 0.6f, 0.14f}, skin},
      {"Ragdoll_LeftLeg", {-0.12f, 0.35f, 0}, {0.18f, 0.7f, 0.18f}, cloth},
      {"Ragdoll_RightLeg", {0.12f, 0.35f, 0}, {0.18f, 0.7f, 0.18f}, cloth},
  };
  // Riding on the avatar, they turn with it; they wear the skin and clothes the player chose.
  auto* dress = avatar->GetComponent<frontend::SkinChanger>();
  for (const Part& p : parts) {
    GameObject* g = MakeBox(scene, p.name, p.at, p.size, p.color, true, avatar->transform());
    // Only the head shows skin: the avatar's sleeves cover its arms.
    const bool bare = std::string(p.name) == "Ragdoll_Head";
    if (dress)
      (bare ? dress->SkinParts : dress->ClothsParts)
          .push_back(g->GetComponent<platform::MeshRenderer>());
    g->layer = refs.player->layer;
    auto* body = g->AddComponent<platform::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    body->SetMass(8.0f);
    g->GetComponent<platform::BoxCollider>()->SetTrigger(true);
    ragdoll->Ragdoll_Parts.push_back(g);
  }
  // The avatar's animated body is the skinned torso mesh; the badge rides on its chest.
  GameObject* torso = scene.CreateGameObject("Torso", avatar->transform());
  auto* skinned = torso->AddComponent<platform::SkinnedMeshRenderer>();
  // Just inside the chest piece, which wears the chosen clothes: only those show.
  skinned->mesh = BoxMesh({0.46f, 0.46f, 0.26f}, {0, 1.15f, 0});
  skinned->material = FlatMaterial("Torso", cloth);
  ragdoll->Torso = torso;
  ragdoll->Badge = MakeBox(scene, "Badge", {}, {0.12f, 0.12f, 0.02f}, Color{1, 0.85f, 0.2f}, false,
                           avatar->transform(), {0.12f, 1.3f, 0.16f});
}

// The level's geometry is what the chasers walk on; the doors cut it while they are shut.
void BuildNavigation(Wiring& w) {
  for (const BlockSpec& b : Blocks()) {
    GameObject* g = w.Object(b.name);
    if (!g) continue;
    auto* marker = g->AddComponent<platform::NavMeshStatic>();
    marker->agentRadius = 0.45f;
    marker->agentHeight = 2.4f;
  }
  for (const char* name : kDoors) {
    GameObject* door = w.Object(name);
    if (!door || door->GetComponent<platform::NavMeshObstacle>()) continue;
    auto* box = door->GetComponent<platform::BoxCollider>();
    auto* obstacle = door->AddComponent<platform::NavMeshObstacle>();
    obstacle->size = box ? box->size() : Vec3{2, 3, 0.3f};
    obstacle->center = box ? box->center() : Vec3{};
  }
}

template <class C>
C* MakeChaser(LevelRefs& refs, GameObject* g, const Body& body, platform::AudioSource* scare,
              GameObject* blood, GameObject* blackPanel) {
  auto* chaser = g->AddComponent<C>();
  chaser->FirstPerson = refs.firstPerson;
  chaser->Player = refs.player;
  chaser->jumpscare = scare;
  chaser->_Canvas = refs.controlsCanvas;
  chaser->_BloodCanvas = blood;
  chaser->CameraController = refs.cameraRig;
  chaser->inventory = refs.inventory;
  chaser->GameOverPanel = refs.gameOverPanel;
  chaser->BlackPanel = blackPanel;
  chaser->model = body.animator;
  chaser->timer = refs.timer;
  return chaser;
}

}  // namespace

void BuildChasers(Scene& scene, LevelRefs& refs, Wiring& wiring, const ChaserTuning& tuning) {
  BuildNavigation(wiring);

  GameObject* scareObject = scene.CreateGameObject("Jumpscare");
  auto* scare = scareObject->AddComponent<platform::AudioSource>();
  scare->clip = Tone("jumpscare", 1400, 180, 1.2f, Wave::Noise, 1.0f);

  GameObject* blood = MakeCanvas(scene, "_BloodCanvas", 15);
  FullScreen(scene, "Blood", blood, Color{0.55f, 0.0f, 0.0f, 0.45f});
  blood->SetActive(false);
  // A dim veil over the night until the final game over lifts it; under the controls and the
  // panels, which it would otherwise dim too.
  GameObject* blackPanel =
      FullScreen(scene, "BlackPanel", refs.veilCanvas, Color{0.0f, 0.0f, 0.0f, 0.2f});

  // The dozara object is inactive until it arrives: its creation (speed from the settings)
  // happens then, as it should.
  Body dozaraBody = MakeBody(scene, refs.dozara, Color{0.55f, 0.1f, 0.6f}, 2.0f);
  Body vudiBody = MakeBody(scene, refs.vudi, Color{0.1f, 0.5f, 0.45f}, 1.8f);
  AddAgent(refs.dozara, 0.0f, tuning.dozaraStoppingDistance, tuning.agentRadius);
  AddAgent(refs.vudi, tuning.vudiSpeed, tuning.vudiStoppingDistance, tuning.agentRadius);

  auto* dozara = MakeChaser<game::Dozara>(refs, refs.dozara, dozaraBody, scare, blood, blackPanel);
  dozara->MobDistanceRun = tuning.dozaraChaseRadius;
  dozara->vudi_music = refs.vudi->GetComponent<platform::AudioSource>();
  auto* vudi = MakeChaser<game::Vudi>(refs, refs.vudi, vudiBody, scare, blood, blackPanel);
  vudi->dozara_music = refs.dozara->GetComponent<platform::AudioSource>();
  vudi->vudi_gameover_camera = CatchView(scene, refs.vudi, "Vudi_GameOverCamera");

  auto* ragdoll = refs.player->AddComponent<game::RagdollActivator>();
  BuildRagdoll(scene, refs, ragdoll);

  auto* look = refs.cameraRig->AddComponent<game::LookAtTarget>();
  look->Tumbo = dozaraBody.face;
  auto* flight = refs.cameraRig->AddComponent<game::GameOverTransition>();
  flight->other_camera = CatchView(scene, refs.dozara, "Dozara_GameOverCamera");
  flight->transitionSpeed = tuning.transitionSpeed;
  flight->child_camera = refs.camera ? refs.camera->transform() : nullptr;
}

}  // namespace scenes::level
