/*
 * Assembles the intro scene in code: a night road to a carnival gate, an officer who walks it, and
 * the captions typed over the picture. BuildIntro makes the world first, then the officer, then
 * the interface, because the second caption's writer keeps a pointer to the officer and the entry
 * zone's listener keeps one to the place caption's writer. The components are created and wired
 * together here, while their behaviour over time lives in their own classes. RegisterIntro hands
 * BuildIntro to the scene manager under kIntroIndex.
 */
#include "scenes/intro/intro_builder.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "intro/caption_backdrop.h"
#include "intro/entry_zone.h"
#include "intro/fade_in.h"
#include "intro/intro_cop.h"
#include "intro/type_writer.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/avatar/humanoid_motion.h"
#include "scenes/avatar/humanoid_rig.h"
#include "scenes/blockout.h"
#include "scenes/carnival/glow_and_shadow.h"
#include "scenes/ui_parts.h"

namespace scenes::intro {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;
using scenes::MadeOf;
using scenes::MakeBox;
using scenes::UiSpot;

// The captions are the game's own story. Each ends with a space: the typing never shows a
// caption's last character, and this way every sentence reads whole.
constexpr const char* kFirstCaption =
    "They closed the carnival on Vexmoor Hill years ago. Tonight its lights came back on. ";
constexpr const char* kSecondCaption =
    "Officer Hale went up to the gates to take a look. He never radioed back. ";
constexpr const char* kPlaceCaption = "Vexmoor Hill, 11:52 pm ";

constexpr Color kGround{0.09f, 0.1f, 0.08f};
constexpr Color kRoad{0.16f, 0.15f, 0.14f};
constexpr Color kFence{0.32f, 0.12f, 0.1f};
constexpr Color kGatePost{0.55f, 0.42f, 0.18f};
constexpr Color kSign{0.4f, 0.05f, 0.08f};
constexpr Color kBulb{1.0f, 0.8f, 0.4f};
constexpr Color kUniform{0.12f, 0.16f, 0.32f};
constexpr Color kSkin{0.85f, 0.66f, 0.52f};
constexpr Color kCaption{0.95f, 0.92f, 0.85f};

// The officer starts on the road and walks to the gate; the place caption's zone is where he
// stands, so it types while the first caption waits to begin.
constexpr Vec3 kCopStart{0, 0, 0};
// 18 units down the road from kCopStart and 2 short of the fence line at z = 20, so the target
// lies in front of the gate and not between its posts.
constexpr Vec3 kGate{0, 0, 18};

// `at` is the lamp's foot: the post is 3.2 high and its box is raised by half of that, 1.6. Bulb
// and light are children of the post, so their heights are measured from the foot and they move
// with it.
GameObject* Lamp(Scene& scene, const std::string& name, Vec3 at, float intensity) {
  GameObject* post = MakeBox(scene, name, at, {0.15f, 3.2f, 0.15f}, {0.2f, 0.2f, 0.22f}, false,
                             nullptr, {0, 1.6f, 0});
  MadeOf(post, platform::SurfacePattern::PaintedMetal);
  GameObject* bulb = MakeBox(scene, name + "_Bulb", {}, {0.35f, 0.35f, 0.35f}, kBulb, false,
                             post->transform(), {0, 3.3f, 0});
  auto* renderer = bulb->GetComponent<platform::MeshRenderer>();
  // The glow is set on a copy, so anything else that holds the original material keeps its look.
  auto material = std::make_shared<platform::Material>(*renderer->material);
  material->emission = kBulb;
  renderer->material = material;
  GameObject* glow = scene.CreateGameObject(name + "_Light", post->transform());
  glow->transform()->SetLocalPosition({0, 3.2f, 0});
  auto* light = glow->AddComponent<platform::Light>();
  light->color = kBulb;
  light->intensity = intensity;
  light->range = 12;
  return post;
}

void BuildWorld(Scene& scene) {
  GameObject* world = scene.CreateGameObject("World");
  auto* settings = world->AddComponent<platform::RenderSettings>();
  settings->ambient = {0.1f, 0.1f, 0.16f};
  settings->fogColor = {0.03f, 0.03f, 0.07f};
  settings->fogDensity = 0.035f;

  // The box is 1 thick and centred at y = -0.5, which puts its top at y = 0, the height on which
  // the officer, the lamps and the fence stand. It carries the navigation mark because the
  // officer's agent walks on it; moving it means moving everything placed at ground level.
  GameObject* ground = MakeBox(scene, "Ground", {0, -0.5f, 10}, {60, 1, 60}, kGround, true);
  ground->AddComponent<platform::NavMeshStatic>();
  MadeOf(ground, platform::SurfacePattern::Gravel);
  // Centred at 0.01 and 0.02 thick, the road rests on the ground with its top slightly above it,
  // so the two surfaces don't share a plane and flicker. It runs from z = -4 to z = 20, where the
  // fence stands.
  MadeOf(MakeBox(scene, "Road", {0, 0.01f, 8}, {4, 0.02f, 24}, kRoad, false),
         platform::SurfacePattern::Gravel);

  // The fence runs across the road's end, broken by the gate the officer walks to.
  for (GameObject* wood :
       {MakeBox(scene, "Fence_Left", {-13, 1.5f, 20}, {22, 3, 0.3f}, kFence, true),
        MakeBox(scene, "Fence_Right", {13, 1.5f, 20}, {22, 3, 0.3f}, kFence, true),
        MakeBox(scene, "Gate_PostLeft", {-1.6f, 2.5f, 20}, {0.5f, 5, 0.5f}, kGatePost, true),
        MakeBox(scene, "Gate_PostRight", {1.6f, 2.5f, 20}, {0.5f, 5, 0.5f}, kGatePost, true)})
    MadeOf(wood, platform::SurfacePattern::Wood);
  // Spans y = 4.7 to 5.7, so its lower edge overlaps the tops of the posts, which end at y = 5.
  GameObject* sign = MakeBox(scene, "Gate_Sign", {0, 5.2f, 20}, {4.4f, 1, 0.2f}, kSign, false);
  auto* signRenderer = sign->GetComponent<platform::MeshRenderer>();
  // Copied before the emission changes, as in Lamp, to leave the original material alone.
  auto signMaterial = std::make_shared<platform::Material>(*signRenderer->material);
  signMaterial->emission = {0.22f, 0.02f, 0.04f};
  signRenderer->material = signMaterial;
  GameObject* signText = scene.CreateGameObject("Gate_SignText", sign->transform());
  // The sign is 0.2 thick, so its face towards the road is at -0.1; the lettering floats 0.05 in
  // front of it and isn't buried in the board.
  signText->transform()->SetLocalPosition({0, 0, -0.15f});
  auto* text = signText->AddComponent<platform::TextMesh>();
  text->text = "CARNIVAL";
  text->color = {1, 0.85f, 0.35f};
  text->characterSize = 0.3f;
  // Beyond the fence the tents and the wheel stand dark against the sky.
  MadeOf(MakeBox(scene, "Tent_Far", {-8, 3, 30}, {8, 6, 8}, {0.3f, 0.08f, 0.1f}, false),
         platform::SurfacePattern::Canvas);
  MakeBox(scene, "Wheel_Far", {9, 7, 34}, {1, 14, 14}, {0.25f, 0.22f, 0.3f}, false);

  Lamp(scene, "Lamp_Left", {-2.8f, 0, 17}, 2.5f);
  Lamp(scene, "Lamp_Right", {2.8f, 0, 17}, 2.5f);
  Lamp(scene, "Lamp_Road", {-2.8f, 0, 4}, 1.5f);

  GameObject* moon = scene.CreateGameObject("Moon");
  // A directional light is defined by its angles alone, so no position is set.
  moon->transform()->SetEulerAngles({35, 160, 0});
  auto* moonLight = moon->AddComponent<platform::Light>();
  moonLight->type = platform::LightType::Directional;
  moonLight->color = {0.55f, 0.6f, 0.85f};
  moonLight->intensity = 0.45f;

  GameObject* camera = scene.CreateGameObject("Main Camera");
  camera->tag = "MainCamera";
  // The position has to come before LookAt, which aims from where the camera stands. From beside
  // the road and behind the officer's start, it looks along his walk towards the gate.
  camera->transform()->SetPosition({5.5f, 2.4f, -5});
  camera->transform()->LookAt({0, 1.6f, 14});
  camera->AddComponent<platform::Camera>();
}

// Officer Hale on the same rig as the avatar: a tall man in a dark blue uniform and cap. He
// walks to the gate on the navigation mesh, and once there he stops and looks round.
void BuildOfficerFigure(Scene& scene, GameObject& cop, platform::NavMeshAgent& agent) {
  using avatar::AttachPart;
  // These measures and the boxes below describe the same body and must change together. Thigh and
  // shin add up to 0.82, which leaves 0.08 of the 0.9 hip height for the foot; hipWidth 0.1 and
  // shoulderWidth 0.33 return as the x offsets of the leg and arm boxes.
  avatar::HumanoidProportions size;
  size.hipHeight = 0.9f;
  size.hipWidth = 0.1f;
  size.thigh = 0.41f;
  size.shin = 0.41f;
  size.neckHeight = 1.6f;
  size.shoulderHeight = 1.55f;
  size.shoulderWidth = 0.33f;
  size.upperArm = 0.3f;
  size.foreArm = 0.3f;
  const avatar::HumanoidRig rig =
      avatar::BuildHumanoidRig(scene, cop.transform(), "IntroCop_Figure", "IntroCop", size);
  const auto uniform = FlatMaterial("IntroCop_Uniform", kUniform);
  const auto trousers = FlatMaterial("IntroCop_Trousers", {0.08f, 0.1f, 0.2f});
  const auto skin = FlatMaterial("IntroCop_Skin", kSkin);
  const auto black = FlatMaterial("IntroCop_Boots", {0.05f, 0.06f, 0.14f});
  // Box centres are given in the standing figure's coordinates, with heights from the ground, and
  // not relative to the joint: the head's box is at 1.77 and the boots' at 0.05. The joint decides
  // which part of the rig carries the box.
  auto part = [&](platform::Transform* joint, const std::string& name,
                  std::initializer_list<avatar::PartBox> boxes,
                  const std::shared_ptr<const platform::Material>& material) {
    AttachPart(scene, rig, joint, name, boxes, 0)->material = material;
  };
  part(rig.pelvis, "IntroCop_Legs", {{{0, 0.86f, 0}, {0.4f, 0.14f, 0.25f}}}, trousers);
  part(rig.chest, "IntroCop_Body", {{{0, 1.25f, 0}, {0.55f, 0.7f, 0.3f}}}, uniform);
  part(rig.head, "IntroCop_Head", {{{0, 1.77f, 0}, {0.28f, 0.3f, 0.28f}}}, skin);
  part(rig.head, "IntroCop_Cap", {{{0, 1.96f, 0.03f}, {0.34f, 0.1f, 0.36f}}}, black);
  const char* side[2] = {"L", "R"};
  // Index 0 is the side at negative x, named L. Neighbouring boxes overlap a little so that no gap
  // shows at the joints: the thigh reaches down to 0.475 while the shin starts at 0.51.
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -1.0f : 1.0f;
    const std::string s = side[i];
    part(rig.legs[i].thigh, "IntroCop_Thigh" + s, {{{x * 0.1f, 0.69f, 0}, {0.19f, 0.43f, 0.22f}}},
         trousers);
    part(rig.legs[i].shin, "IntroCop_ShinPart" + s, {{{x * 0.1f, 0.3f, 0}, {0.17f, 0.42f, 0.2f}}},
         trousers);
    part(rig.legs[i].foot, "IntroCop_Boot" + s, {{{x * 0.1f, 0.05f, 0.04f}, {0.18f, 0.1f, 0.3f}}},
         black);
    part(rig.arms[i].upper, "IntroCop_Sleeve" + s, {{{x * 0.33f, 1.4f, 0}, {0.13f, 0.32f, 0.14f}}},
         uniform);
    part(rig.arms[i].fore, "IntroCop_Cuff" + s, {{{x * 0.33f, 1.1f, 0}, {0.12f, 0.3f, 0.13f}}},
         uniform);
    part(rig.arms[i].fore, "IntroCop_Hand" + s, {{{x * 0.33f, 0.9f, 0}, {0.1f, 0.12f, 0.1f}}},
         skin);
  }
  carnival::AddGroundShadow(scene, cop.transform(), "IntroCop_Shadow", 0.45f, 0);
  auto* motion = rig.root->gameObject()->AddComponent<avatar::HumanoidMotion>();
  motion->rig = rig;
  // The Animator must already be on the officer, so BuildOfficer adds it before it calls this
  // function.
  motion->animator = cop.GetComponent<platform::Animator>();
  // Holds a reference to the agent and asks for its velocity at each call, so the agent has to
  // live as long as this motion does.
  motion->velocity = [&agent] { return agent.velocity(); };
  motion->lookAround = true;
}

::intro::IntroCop* BuildOfficer(Scene& scene) {
  GameObject* cop = scene.CreateGameObject("IntroCop");
  // Must match the tagFilter of the zone in BuildIntro, or the place caption is never started.
  cop->tag = "IntroCop";
  cop->transform()->SetPosition(kCopStart);
  auto* agent = cop->AddComponent<platform::NavMeshAgent>();
  agent->speed = 1.6f;
  agent->acceleration = 4;
  agent->radius = 0.35f;
  agent->stoppingDistance = 0.6f;
  cop->AddComponent<platform::Animator>();
  auto* capsule = cop->AddComponent<platform::CapsuleCollider>();
  // Same radius as the agent's. With height 1.8 and centre 0.9 the capsule stands exactly on the
  // ground.
  capsule->SetRadius(0.35f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  BuildOfficerFigure(scene, *cop, *agent);
  // His torch throws a small pool of light ahead of him.
  GameObject* torch = scene.CreateGameObject("IntroCop_Torch", cop->transform());
  // A child of the officer, so the light travels and turns with him.
  torch->transform()->SetLocalPosition({0.3f, 1.2f, 0.6f});
  auto* light = torch->AddComponent<platform::Light>();
  light->color = {1, 0.95f, 0.8f};
  light->intensity = 1.5f;
  light->range = 6;
  auto* officer = cop->AddComponent<::intro::IntroCop>();
  // An object of its own in the scene. As a child of the officer it would move ahead of him and he
  // could never reach it.
  GameObject* target = scene.CreateGameObject("IntroCop_Target");
  target->transform()->SetPosition(kGate);
  officer->Target = target->transform();
  return officer;
}

// A caption box across the lower part of the screen, inside the safe area.
platform::Text* Caption(Scene& scene, GameObject* canvas, const std::string& name, UiSpot spot,
                        GameObject** container) {
  *container = scenes::MakeImage(scene, name, canvas, spot, {0, 0, 0, 0.55f});
  // The text is centred in its box and smaller by 60 by 20, which leaves a margin of 30 at each
  // side and 10 above and below: a box of 1500 by 230 holds text of 1440 by 210. It starts empty,
  // for a type writer to fill.
  platform::Text* text = scenes::MakeText(scene, name + "_Text", *container,
                                          {{0.5f, 0.5f}, {0, 0}, spot.size - Vec2{60, 20}}, "", 42);
  text->color = kCaption;
  text->alignment = platform::TextAnchor::MiddleLeft;
  (*container)->AddComponent<::intro::CaptionBackdrop>()->caption = text;
  return text;
}

}  // namespace

void BuildIntro(Scene& scene) {
  BuildWorld(scene);
  ::intro::IntroCop* officer = BuildOfficer(scene);

  GameObject* canvas = scenes::MakeCanvas(scene, "IntroCanvas", 10);
  // The first and second captions share this spot, so the second box is switched off below until
  // its turn comes.
  const UiSpot lower{{0.5f, 0.0f}, {0, 180}, {1500, 230}};
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* place = nullptr;
  platform::Text* firstText = Caption(scene, canvas, "FirstText", lower, &first);
  platform::Text* secondText = Caption(scene, canvas, "NextText", lower, &second);
  platform::Text* placeText =
      Caption(scene, canvas, "PlaceText", {{0.0f, 1.0f}, {330, -80}, {560, 90}}, &place);
  // Replaces the size of 42 that Caption gives, to suit the smaller box.
  placeText->fontSize = 36;
  second->SetActive(false);
  place->SetActive(false);

  GameObject* captions = scene.CreateGameObject("Captions");
  auto* typeWriter = captions->AddComponent<::intro::TypeWriter>();
  typeWriter->fullText = kFirstCaption;
  typeWriter->objective_txt = firstText;
  // This writer gets both boxes, its own and the one that follows.
  typeWriter->NextText = second;
  typeWriter->FirstText = first;
  auto* secondWriter = captions->AddComponent<::intro::SecondTypeWriter>();
  secondWriter->fullText = kSecondCaption;
  secondWriter->objective_txt = secondText;
  // The second caption is tied to the officer through this pointer, which is why he is built
  // before the interface.
  secondWriter->_IntroCop = officer;

  // The writer sits on a separate object that stays active, while the box it fills starts hidden.
  GameObject* placeWriterObject = scene.CreateGameObject("PlaceCaption");
  auto* placeWriter = placeWriterObject->AddComponent<::intro::ThirdTypeWriter>();
  placeWriter->fullText = kPlaceCaption;
  placeWriter->delay = 0.06f;
  placeWriter->objective_txt = placeText;
  placeWriter->Text = place;

  GameObject* zone = scene.CreateGameObject("PlaceCaption_Zone");
  // Raised by 1 with a height of 2, the zone covers y = 0 to 2, and 1.5 to each side of the start.
  // The officer's capsule, 0.35 in radius and 1.8 tall, therefore begins wholly inside it.
  zone->transform()->SetPosition(kCopStart + Vec3{0, 1, 0});
  auto* zoneBox = zone->AddComponent<platform::BoxCollider>();
  zoneBox->SetSize({3, 2, 3});
  // A trigger reports the officer without standing in his way.
  zoneBox->SetTrigger(true);
  auto* entry = zone->AddComponent<::intro::EntryZone>();
  entry->tagFilter = "IntroCop";
  // The pointer is copied into the listener, so the writer must exist by now and must not be
  // destroyed while the zone can still fire.
  entry->onFirstEntry.AddListener([placeWriter] { placeWriter->StartEntry(); });

  // Above the captions and the Skip button: once it shows, the intro is ending anyway.
  GameObject* fadeCanvas = scenes::MakeCanvas(scene, "FadeCanvas", 30);
  // Opaque black, so it has to start inactive or it would cover the intro from the first frame.
  // The second writer receives it below.
  GameObject* fade = scenes::MakePanel(scene, "FadePanel", fadeCanvas, {0, 0, 0, 1});
  fade->AddComponent<::intro::FadeIn>()->duration = 1.5f;
  fade->SetActive(false);
  secondWriter->FadePanel = fade;

  // The click handler keeps a reference to the scene, which must outlive the button; the button is
  // part of that scene. The next scene is loaded on the click, not while building.
  scenes::MakeButton(scene, "Skip", canvas, {{1.0f, 1.0f}, {-150, -80}, {220, 110}},
                     {0.2f, 0.2f, 0.25f, 0.85f}, "Skip",
                     [&scene] { scene.engine().scenes().LoadScene(kAfterIntro); });
}

// Passes BuildIntro as a function, so registering needs no scene to exist yet.
void RegisterIntro(platform::SceneManager& manager) {
  manager.Register(kIntroIndex, "Intro", BuildIntro);
}

}  // namespace scenes::intro
