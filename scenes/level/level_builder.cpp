#include "scenes/level/level_builder.h"

#include <string>

#include "frontend/skin_changer.h"
#include "game/control/desktop_controls.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/player.h"
#include "game/level/gmanager.h"
#include "game/level/timer.h"
#include "kit/ground_mover.h"
#include "kit/walker_controller.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/avatar/avatar_body.h"
#include "scenes/avatar/avatar_palette.h"
#include "scenes/blockout.h"
#include "scenes/level/hud_parts.h"
#include "scenes/level/level_chasers.h"
#include "scenes/level/level_fixtures.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_sounds.h"
#include "scenes/level/player_rig.h"
#include "scenes/remote/promotion_panels.h"
#include "scenes/ui_parts.h"
#include "scenes/wiring.h"

namespace scenes::level {

namespace {

using game::InventoryManager;
using game::ItemKind;
using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

using PromptField = GameObject* game::Player::*;
using P = game::Player;

// The focus ray's pick prompt of each kind, in the catalogue's order; the kind's other objects
// and operations are the inventory's own members (InventoryManager::MembersOf).
const PromptField kPickPromptFields[] = {
#define CARNIVAL_ITEM_PICK_PROMPT(Kind, Object, Hand, Carried, PickOp, DropOp, RemoveOp, \
                                  PickSound, PickPrompt, ...)                            \
  &P::PickPrompt,
    CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_PICK_PROMPT)
#undef CARNIVAL_ITEM_PICK_PROMPT
};
static_assert(std::size(kPickPromptFields) == game::kItemKindCount);

// The prompts that open doors and locks and use items on fixtures. Their operations belong to
// the doors, the padlocks and the fixtures, whose builder binds them.
struct UsePrompt {
  const char* name;
  PromptField field;
  bool opens;  // a door or a padlock: "Open"; the rest "Use"
};
const UsePrompt kUsePrompts[] = {
    {"GreenDoorHand", &P::GreenDoorHand, true},
    {"GreenLockHand", &P::GreenLockHand, true},
    {"RedDoorHand", &P::RedDoorHand, true},
    {"RedLockHand", &P::RedLockHand, true},
    {"WhiteLockHand", &P::WhiteLockHand, true},
    {"BlueDoorHand", &P::BlueDoorHand, true},
    {"BlueLockHand", &P::BlueLockHand, true},
    {"OrangeDoorHand", &P::OrangeDoorHand, true},
    {"OrangeLockHand", &P::OrangeLockHand, true},
    {"YellowDoorHand", &P::YellowDoorHand, true},
    {"PlankPlaceHand", &P::PlankPlaceHand, false},
    {"Circus_BoardHand", &P::Circus_BoardHand, false},
    {"Escape_BoardHand", &P::Escape_BoardHand, false},
    {"WaterGunPlaceHand", &P::WaterGunPlaceHand, false},
    {"CodePlaceHand", &P::CodePlaceHand, false},
    {"Mallet_Receiver_Hand", &P::Mallet_Receiver_Hand, false},
    {"Hammer_Plak_Down_Hand", &P::Hammer_Plak_Down_Hand, false},
    {"Hammer_Plak_Up_Hand", &P::Hammer_Plak_Up_Hand, false},
};
static_assert(std::size(kUsePrompts) + game::kItemKindCount == 30);

struct MarkerScene {
  const char* name;
  PromptField field;
  Color color;
};
const MarkerScene kMarkers[] = {
    {"Point_Inactive", &P::Point_Inactive, {1, 1, 1, 0.4f}},
    {"Point_Items", &P::Point_Items, {0.2f, 1, 0.3f}},
    {"Point_key", &P::Point_key, {1, 0.85f, 0.2f}},
    {"Point_Door", &P::Point_Door, {0.3f, 0.6f, 1}},
    {"Point_plank", &P::Point_plank, {0.7f, 0.45f, 0.2f}},
    {"Point_wrench", &P::Point_wrench, {0.7f, 0.7f, 0.75f}},
    {"Point_watergun", &P::Point_watergun, {0.2f, 0.8f, 1}},
    {"Point_mallet", &P::Point_mallet, {1, 0.3f, 0.3f}},
    {"Point_hammer", &P::Point_hammer, {0.9f, 0.6f, 0.3f}},
};

// Layers: the avatar's body is passed through by the focus ray (the third-person camera looks
// across it), as is anything on the engine's "ignore ray casts" layer.
constexpr int kPlayerLayer = 8;
// Items and detector zones: the focus ray finds them, but the feet never stand on them.
constexpr int kWalkThroughLayer = 9;
constexpr platform::LayerMask kFocusIgnores =
    (1u << kPlayerLayer) | (1u << platform::kIgnoreRaycastLayer);

const ItemSpec& SpecOf(ItemKind kind) {
  for (const ItemSpec& s : Items())
    if (s.kind == kind) return s;
  return Items().front();
}

void SetLayer(GameObject* g, int layer) {
  g->layer = layer;
  for (platform::Transform* c : g->transform()->children()) SetLayer(c->gameObject(), layer);
}

void BuildGeometry(Scene& scene) {
  for (const BlockSpec& b : Blocks()) MakeBox(scene, b.name, b.center, b.size, b.color, true);
  for (const TargetSpec& t : Targets()) {
    GameObject* g = MakeBox(scene, t.name, t.center, t.size, t.color, true);
    if (auto* box = g->GetComponent<platform::BoxCollider>()) box->SetTrigger(t.trigger);
    if (t.trigger) g->layer = kWalkThroughLayer;
    if (t.hangingLock) {
      auto* body = g->AddComponent<platform::Rigidbody>();
      body->SetKinematic(true);
    }
  }
}

// The player from the movement kit's rig, with the focus ray on it, a block-out body on the
// avatar and the hand that shows the carried item.
void BuildPlayer(Scene& scene, LevelRefs& refs) {
  PlayerRigLayout layout;
  layout.firstPerson = refs.firstPerson;
  layout.spawnPosition = Start().position;
  layout.spawnYaw = Start().yaw;
  layout.playerLayer = kPlayerLayer;
  PlayerRig rig = BuildPlayerRig(scene, layout);
  rig.mover->groundLayers = platform::kDefaultRaycastLayers & ~(1u << kWalkThroughLayer);

  refs.player = rig.player;
  refs.cameraRig = rig.cameraRig;
  refs.camera = rig.cameraComponent;
  refs.controlsCanvas = rig.canvas;
  refs.desktopControls = rig.desktopControls;
  if (rig.tumbo) {
    // Third person: the avatar stands at the player's feet, the hand hangs at its side.
    refs.avatar = rig.tumbo->transform();
    // The body has one renderer group per colour channel, dressed as the colour screen left it.
    // Posed from the movement hooks' parameters and the walker's own velocity.
    kit::WalkerController* walker = rig.walker;
    avatar::AvatarBody body = avatar::BuildAvatarBody(scene, refs.avatar, 0, rig.tumboAnimator,
                                                      [walker] { return walker->GetVelocity(); });
    auto* skin = rig.tumbo->AddComponent<frontend::SkinChanger>();
    avatar::FillPalettes(*skin);
    avatar::TargetBody(body, *skin);
    GameObject* hand = scene.CreateGameObject("Hand_R", refs.avatar);
    hand->transform()->SetLocalPosition({0.35f, 1.0f, 0.3f});
    refs.hand = hand->transform();
  } else {
    // First person: no avatar is drawn; the drop point is the player's feet and the carried item
    // is held in view, low on the right.
    refs.avatar = rig.player->transform();
    GameObject* hand = scene.CreateGameObject("Hand_R", rig.camera->transform());
    hand->transform()->SetLocalPosition({0.3f, -0.3f, 0.5f});
    refs.hand = hand->transform();
  }
  SetLayer(rig.player, kPlayerLayer);

  refs.focus = rig.player->AddComponent<game::Player>();
  refs.focus->interactDistance = InteractDistance(refs.firstPerson);
  refs.focus->layerMask = kFocusIgnores;
}

GameObject* MakeItem(Scene& scene, const std::string& name, const ItemSpec& spec, Vec3 at) {
  // The pivot sits at the item's base: a copy dropped at the avatar's feet rests on the floor.
  GameObject* g =
      MakeBox(scene, name, at, spec.size, spec.color, true, nullptr, {0, spec.size.y * 0.5f, 0});
  g->tag = game::Info(spec.kind).tag;
  // Walk-through, so a copy at the feet never shoves the player; the focus ray still finds it.
  if (auto* box = g->GetComponent<platform::BoxCollider>()) box->SetTrigger(true);
  g->layer = kWalkThroughLayer;
  return g;
}

void BuildInventory(Scene& scene, LevelRefs& refs) {
  GameObject* g = scene.CreateGameObject("InventoryManager");
  auto* inv = g->AddComponent<InventoryManager>();
  refs.inventory = inv;
  inv->Tumbo = refs.avatar;
  auto sound = [&](const char* clipName, float from, float to) {
    auto* source = g->AddComponent<platform::AudioSource>();
    source->clip = Tone(clipName, from, to, 0.18f);
    return source;
  };
  inv->PickKeys = sound("PickKeys", 900, 1500);
  inv->PickPlank = sound("PickPlank", 220, 160);
  inv->PickWrench = sound("PickWrench", 500, 700);

  const UiSpot iconSpot = ui::InventoryIcon();
  const UiSpot dropSpot = ui::DropPrompt();
  for (const game::ItemInfo& item : game::kItems) {
    const InventoryManager::KindMembers& m = InventoryManager::MembersOf(item.kind);
    const ItemSpec& spec = SpecOf(item.kind);
    MakeItem(scene, item.object, spec, spec.restsAt);

    GameObject* templ = MakeItem(scene, item.templ, spec, TemplateShelf());
    templ->SetActive(false);
    inv->*m.templ = templ;

    GameObject* held = MakeBox(scene, item.hand, {0, 0, 0}, spec.size, spec.color, false, refs.hand,
                               {0, 0, spec.size.z * 0.5f});
    held->layer = kPlayerLayer;
    held->SetActive(false);
    inv->*m.hand = held;

    // The item's own picture, in its own colours.
    GameObject* icon = MakeImage(scene, item.icon, refs.canvas, iconSpot, Color{1, 1, 1, 1});
    icon->GetComponent<platform::Image>()->sprite = art::ItemPicture(item.kind);
    icon->SetActive(false);
    inv->*m.icon = icon;

    platform::Button* drop =
        MakePill(scene, item.dropPrompt, refs.canvas, dropSpot, kDropStyle, art::Glyph::Drop,
                 "Drop", [inv, op = m.drop] { (inv->*op)(); });
    drop->gameObject()->SetActive(false);
    inv->*m.dropHand = drop->gameObject();
  }
}

void BuildPrompts(Scene& scene, LevelRefs& refs) {
  game::Player* focus = refs.focus;
  const UiSpot spot = ui::PromptSlot(0);
  auto* column = refs.canvas->AddComponent<PromptColumn>();
  column->firstSlot = spot.offset;
  column->step = ui::PromptSlot(1).offset - spot.offset;
  for (const game::ItemInfo& item : game::kItems) {
    InventoryManager* inv = refs.inventory;
    platform::Button* b =
        MakePill(scene, item.pickPrompt, refs.canvas, spot, kPromptStyle, art::Glyph::Take, "Take",
                 [inv, op = InventoryManager::MembersOf(item.kind).pick] { (inv->*op)(); });
    b->gameObject()->SetActive(false);
    focus->*kPickPromptFields[static_cast<int>(item.kind)] = b->gameObject();
    refs.desktopControls->Prompts.push_back(b->gameObject());
    column->Prompts.push_back(b->gameObject());
  }
  for (const UsePrompt& u : kUsePrompts) {
    platform::Button* b =
        MakePill(scene, u.name, refs.canvas, spot, kPromptStyle,
                 u.opens ? art::Glyph::Open : art::Glyph::Use, u.opens ? "Open" : "Use");
    b->gameObject()->SetActive(false);
    focus->*u.field = b->gameObject();
    refs.desktopControls->Prompts.push_back(b->gameObject());
    column->Prompts.push_back(b->gameObject());
  }
  for (const MarkerScene& m : kMarkers) {
    GameObject* g = MakeImage(scene, m.name, refs.canvas, ui::CenterPoint(), m.color);
    g->GetComponent<platform::Image>()->sprite = art::Disc();
    g->SetActive(m.field == &P::Point_Inactive);
    focus->*m.field = g;
  }
  focus->name = MakeText(scene, "FocusName", refs.canvas, ui::FocusName(), "", 36);
  GiveBackdrop(focus->name);
}

GameObject* MakeChaser(Scene& scene, const char* name, Vec3 post, Color color, float hz) {
  GameObject* g =
      MakeBox(scene, name, post, {0.8f, 2.2f, 0.8f}, color, false, nullptr, {0, 1.1f, 0});
  auto* voice = g->AddComponent<platform::AudioSource>();
  voice->clip = Tone(std::string(name) + "_Voice", hz, hz * 0.8f, 1.5f, Wave::Square, 0.25f);
  voice->loop = true;
  voice->playOnAwake = true;
  // Heard from where it walks: its approach grows louder, and on the side it comes from.
  voice->spatialBlend = 1.0f;
  voice->minDistance = 3.0f;
  voice->maxDistance = 35.0f;
  return g;
}

void BuildManager(Scene& scene, LevelRefs& refs) {
  // The chasers' bodies; their behaviour is added by the chasers' builder.
  refs.dozara = MakeChaser(scene, "Dozara", DozaraPost(), {0.55f, 0.1f, 0.6f}, 110);
  refs.dozara->SetActive(false);
  refs.vudi = MakeChaser(scene, "Vudi", VudiPost(), {0.1f, 0.5f, 0.45f}, 90);

  GameObject* g = scene.CreateGameObject("Gmanager");
  auto* gm = g->AddComponent<game::Gmanager>();
  refs.gmanager = gm;
  auto* clic = g->AddComponent<platform::AudioSource>();
  clic->clip = Tone("clic", 1800, 1200, 0.05f, Wave::Square, 0.3f);
  gm->clic = clic;
  gm->CameraController = refs.cameraRig;
  gm->Player = refs.player;
  gm->_Dozara = refs.dozara;
  gm->_Vudi = refs.vudi;

  // The play screen's own texts and the pause button, each word on a plate of its own so it
  // reads over whatever the world shows.
  GameObject* lifes =
      MakeImage(scene, "Lifes_Plate", refs.canvas, ui::LifesPlate(), palette::kPlate);
  lifes->GetComponent<platform::Image>()->sprite = art::Rounded(220.0f / 84.0f, 0.5f);
  GameObject* heart =
      MakeImage(scene, "Lifes_Heart", lifes, {{0, 0.5f}, {46, 0}, {56, 56}}, palette::kRed);
  heart->GetComponent<platform::Image>()->sprite = art::Pictogram(art::Glyph::Heart);
  gm->Lifes_Text = MakeText(scene, "Lifes_Text", refs.canvas, ui::LifesText(), "x5", 48);
  platform::Text* countdown = MakeText(scene, "Timer", refs.canvas, ui::TimerText(), "", 56);
  GiveBackdrop(countdown);
  refs.timer = countdown->gameObject()->AddComponent<game::Timer>();
  countdown->gameObject()->SetActive(false);  // the manager shows it when the setting is on
  gm->timer = refs.timer;
  platform::Text* arrival = MakeText(scene, "Dozara_UI_text", refs.canvas, ui::Announcement(),
                                     "Dozara is coming!", 64, palette::kGold);
  GiveBackdrop(arrival);
  arrival->gameObject()->SetActive(false);
  gm->Dozara_UI_text = arrival->gameObject();
  // Round like the other controls: a dark disc, a cream ring, two bars.
  GameObject* pauseFace =
      MakeImage(scene, "PauseButton", refs.canvas, ui::PauseButton(), palette::kPlate, true);
  pauseFace->GetComponent<platform::Image>()->sprite = art::Disc();
  platform::Button* pause = pauseFace->AddComponent<platform::Button>();
  pause->onClick.AddListener([gm] { gm->PauseGame(); });
  GameObject* ring = MakeImage(scene, "PauseButton_Outline", pause->gameObject(),
                               {{0.5f, 0.5f}, {}, ui::PauseButton().size}, palette::kCream);
  ring->GetComponent<platform::Image>()->sprite = art::Ring(0.07f);
  GameObject* bars = MakeImage(scene, "PauseButton_Icon", pause->gameObject(),
                               {{0.5f, 0.5f}, {}, {72, 72}}, palette::kCream);
  bars->GetComponent<platform::Image>()->sprite = art::Pictogram(art::Glyph::Pause);

  // Panels, drawn above the play screen and every control: a shade over the world, a card
  // holding the title and the buttons.
  const Color backdrop{0, 0, 0, 0.75f};
  auto card = [&](GameObject* panel, const std::string& name, int rows, float x) {
    MakeCard(scene, name, panel, ui::PanelCard(rows, x));
  };
  const float x = ui::kPauseColumnX;
  refs.pausePanel = MakePanel(scene, "PausePanel", refs.panelCanvas, backdrop);
  card(refs.pausePanel, "PausePanel_Card", 2, x);
  MakeText(scene, "PausePanel_Title", refs.pausePanel, ui::PanelTitle(x), "Paused", 72,
           palette::kGold);
  platform::Button* resume = MakeButton(scene, "Resume", refs.pausePanel, ui::PanelButton(0, x),
                                        kPanelPrimary, "Resume", [gm] { gm->Resume(); });
  refs.desktopControls->PauseButtons = {pause, resume};
  MakeButton(scene, "MainMenu", refs.pausePanel, ui::PanelButton(1, x), kPanelSecondary,
             "Main menu", [gm] { gm->MainMenu(); });
  scenes::remote::BuildPauseFeaturedCard(scene, refs.pausePanel, ui::kPauseCardX);
  refs.pausePanel->SetActive(false);
  gm->PausePanel = refs.pausePanel;

  refs.timeGameOverPanel = MakePanel(scene, "TimeGameOverPanel", refs.panelCanvas, backdrop);
  card(refs.timeGameOverPanel, "TimeGameOver_Card", 1, 0);
  MakeText(scene, "TimeGameOver_Title", refs.timeGameOverPanel, ui::PanelTitle(), "Time is up!", 72,
           palette::kGold);
  MakeButton(scene, "TimeGameOver_MainMenu", refs.timeGameOverPanel, ui::PanelButton(0),
             kPanelPrimary, "Main menu", [gm] { gm->MainMenu(); });
  refs.timeGameOverPanel->SetActive(false);
  gm->TimeGameOverPanel = refs.timeGameOverPanel;

  // Shown by the last catch.
  refs.gameOverPanel = MakePanel(scene, "GameOverPanel", refs.panelCanvas, backdrop);
  card(refs.gameOverPanel, "GameOver_Card", 1, 0);
  MakeText(scene, "GameOver_Title", refs.gameOverPanel, ui::PanelTitle(), "Game over", 72,
           palette::kGold);
  MakeButton(scene, "GameOver_MainMenu", refs.gameOverPanel, ui::PanelButton(0), kPanelPrimary,
             "Main menu", [gm] { gm->GameOverMainMenu(); });
  refs.gameOverPanel->SetActive(false);
}

}  // namespace

LevelRefs BuildLevelBlockout(Scene& scene, bool firstPerson) {
  LevelRefs refs;
  refs.firstPerson = firstPerson;
  BuildGeometry(scene);
  BuildPlayer(scene, refs);
  refs.canvas = MakeCanvas(scene, "HudCanvas", 10);
  // The play screen rides inside the controls' "_Canvas": hiding that one object (a catch, the
  // escape) takes away both what the player reads and everything the player touches. Drawn
  // after the controls, its prompts still take the presses over the look area.
  refs.canvas->transform()->SetParent(refs.controlsCanvas->transform(), false);
  refs.panelCanvas = MakeCanvas(scene, "PanelCanvas", 20);
  refs.veilCanvas = MakeCanvas(scene, "VeilCanvas", -10);
  BuildInventory(scene, refs);
  BuildPrompts(scene, refs);
  BuildManager(scene, refs);
  return refs;
}

void BuildLevel(Scene& scene, bool firstPerson, LevelDressing dress) {
  LevelRefs refs = BuildLevelBlockout(scene, firstPerson);
  Wiring wiring(scene);
  BuildLevelFixtures(scene, refs, wiring);
  BuildChasers(scene, refs, wiring);
  // A name the builders looked for and did not find fails the whole level, every such name in
  // one message.
  wiring.Check();
  if (dress) dress(scene, refs);
}

void RegisterLevel(platform::SceneManager& manager, LevelDressing dress) {
  manager.Register(kThirdPersonIndex, "Level_ThirdPerson",
                   [dress](Scene& s) { BuildLevel(s, false, dress); });
  manager.Register(kFirstPersonIndex, "Level_FirstPerson",
                   [dress](Scene& s) { BuildLevel(s, true, dress); });
}

}  // namespace scenes::level
