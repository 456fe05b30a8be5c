#include "scenes/level/level_fixtures.h"

#include <string>

#include "game/interaction/door.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/lock.h"
#include "game/interaction/plank_bubble.h"
#include "game/interaction/player.h"
#include "game/interaction/yellow_door.h"
#include "game/level/gmanager.h"
#include "game/level/loader_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/level/blockout.h"
#include "scenes/level/fixtures_layout.h"
#include "scenes/level/level_sounds.h"
#include "scenes/level/ui_parts.h"

namespace scenes::level {

namespace {

using game::InventoryManager;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

GameObject* Named(Scene& scene, const std::string& name) {
  return scene.FindAny(name);
}

GameObject* MakeProp(Scene& scene, const PropSpec& p, platform::Transform* parent = nullptr) {
  GameObject* g = MakeBox(scene, p.name, p.center, p.size, p.color, p.solid, parent);
  g->SetActive(p.active);
  return g;
}

platform::AudioSource* Sound(GameObject* g, const std::string& name, float from, float to,
                             float seconds, Wave wave = Wave::Sine) {
  auto* source = g->AddComponent<platform::AudioSource>();
  source->clip = Tone(name, from, to, seconds, wave);
  return source;
}

void Bind(GameObject* prompt, std::function<void()> operation) {
  if (!prompt) return;
  if (auto* button = prompt->GetComponent<platform::Button>())
    button->onClick.AddListener(std::move(operation));
}

struct Built {
  GameObject* twin[3] = {};
  game::Door *green = nullptr, *red = nullptr, *blue = nullptr, *orange = nullptr;
  game::Lock *greenLock = nullptr, *redLock = nullptr, *blueLock = nullptr, *orangeLock = nullptr,
             *whiteLock = nullptr;
  game::YellowDoor* yellow = nullptr;
};

// A padlock: it falls under physics once opened, and sounds as it lets go.
game::Lock* Padlock(GameObject* g, const std::string& colour) {
  Sound(g, colour + "_Lock_Drop", 700, 300, 0.25f, Wave::Square);
  auto* body = g->GetComponent<platform::Rigidbody>();
  if (!body) body = g->AddComponent<platform::Rigidbody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  return g->AddComponent<game::Lock>();
}

game::Door* MakeDoor(Scene& scene, LevelRefs& refs, const char* doorName, const char* lockName,
                     std::initializer_list<const char*> pieces, bool secondAnimator) {
  GameObject* g = refs.Target(doorName);
  g->AddComponent<platform::AudioSource>();
  g->AddComponent<platform::Animator>();  // its own "locked" shake
  auto* door = g->AddComponent<game::Door>();
  door->Lock = refs.Target(lockName)->GetComponent<platform::Rigidbody>();
  door->doors.push_back(g);
  for (const char* piece : pieces) door->doors.push_back(Named(scene, piece));
  if (secondAnimator && door->doors.size() > 1)
    door->anim2 = door->doors[1]->AddComponent<platform::Animator>();
  const std::string colour = doorName;
  door->locked_Sfx = Tone(colour + "_Locked", 140, 110, 0.3f, Wave::Square);
  door->open_Sfx = Tone(colour + "_Open", 300, 600, 0.4f);
  door->_Gmanager = refs.gmanager;
  return door;
}

void BuildDoorsAndLocks(Scene& scene, LevelRefs& refs, Built& b) {
  for (const PieceSpec& p : DoorPieces()) MakeProp(scene, p.piece);
  int i = 0;
  for (const TwinLockSpec& t : TwinLocks()) {
    GameObject* first = refs.Target(t.lock);
    auto* box = first->GetComponent<platform::BoxCollider>();
    auto* renderer = first->GetComponent<platform::MeshRenderer>();
    GameObject* twin = MakeBox(
        scene, t.lock, t.center, box ? box->size() : Vec3{0.3f, 0.4f, 0.2f},
        renderer && renderer->material ? renderer->material->color : platform::Color{}, true);
    b.twin[i++] = twin;
  }
  b.greenLock = Padlock(refs.Target("Green_Lock"), "Green");
  b.redLock = Padlock(refs.Target("Red_Lock"), "Red");
  b.blueLock = Padlock(refs.Target("Blue_Lock"), "Blue");
  b.orangeLock = Padlock(refs.Target("Orange_Lock"), "Orange");
  b.whiteLock = Padlock(refs.Target("White_Lock"), "White");
  game::Lock* twins[3] = {Padlock(b.twin[0], "Green"), Padlock(b.twin[1], "Red"),
                          Padlock(b.twin[2], "Blue")};
  // Either padlock of a pair lets go of both.
  b.greenLock->RelatedLock = b.twin[0];
  twins[0]->RelatedLock = refs.Target("Green_Lock");
  b.redLock->RelatedLock = b.twin[1];
  twins[1]->RelatedLock = refs.Target("Red_Lock");
  b.blueLock->RelatedLock = b.twin[2];
  twins[2]->RelatedLock = refs.Target("Blue_Lock");

  b.green = MakeDoor(scene, refs, "GREEN_DOOR", "Green_Lock", {"GreenDoor_Lintel", "GreenDoor_Bar"},
                     true);
  b.red = MakeDoor(scene, refs, "RED_DOOR", "Red_Lock", {"RedDoor_Lintel"}, true);
  b.blue = MakeDoor(scene, refs, "BLUE_DOOR", "Blue_Lock", {"BlueDoor_Lintel"}, true);
  b.orange = MakeDoor(scene, refs, "ORANGE_DOOR", "Orange_Lock", {"OrangeDoor_Lintel"}, false);

  GameObject* yellow = refs.Target("YELLOW_DOOR");
  b.yellow = yellow->AddComponent<game::YellowDoor>();
  b.yellow->YellowLock = Named(scene, "YellowLock");
}

// Hint zones sit on the layer the focus ray passes through, so they never hide what they hint at.
void BuildHintZones(Scene& scene, LevelRefs& refs) {
  for (const HintZoneSpec& z : HintZones()) {
    GameObject* zone = scene.CreateGameObject(z.name);
    zone->transform()->SetPosition(z.center);
    zone->layer = platform::kIgnoreRaycastLayer;
    auto* box = zone->AddComponent<platform::BoxCollider>();
    box->SetSize(z.size);
    box->SetTrigger(true);
    GameObject* bubble = MakeBox(scene, std::string(z.name) + "_Hint", {0, 0, 0},
                                 {0.5f, 0.35f, 0.05f}, {1, 1, 1, 0.9f}, false);
    bubble->transform()->SetParent(zone->transform());
    bubble->transform()->SetPosition(z.bubble);
    bubble->layer = platform::kIgnoreRaycastLayer;
    bubble->SetActive(false);
    auto* hint = zone->AddComponent<game::PlankBubble>();
    hint->tumbo = refs.player->transform();
    hint->child = bubble;
  }
  // The plank's hint belongs to its spot and goes with it.
  Named(scene, "Plank_Bubble")
      ->transform()
      ->SetParent(refs.Target("Plank_transparent")->transform());
}

void BuildFixtureLooks(Scene& scene, LevelRefs& refs) {
  for (const PropSpec& p : FixtureProps()) MakeProp(scene, p);

  GameObject* ride = scene.CreateGameObject("CircusRide");
  ride->transform()->SetPosition(CircusRideOrigin());
  GameObject* cars = MakeBox(scene, "CircusCars", CircusCarsStart(), {1.2f, 0.8f, 2},
                             {0.9f, 0.2f, 0.6f}, false, ride->transform());
  cars->AddComponent<platform::Animator>();

  GameObject* text = scene.CreateGameObject("DoorCode_Text");
  text->transform()->SetPosition({-3, 2.3f, 19.85f});
  text->AddComponent<platform::TextMesh>()->text = "- - - -";
  text->AddComponent<platform::Animator>();

  GameObject* striker = scene.CreateGameObject("Mallet_Striker");
  striker->transform()->SetPosition({3, 0, 8.45f});
  GameObject* puck = MakeBox(scene, "Mallet_Hitpart_Blue", {0, 0.3f, 0}, {0.3f, 0.2f, 0.1f},
                             {0.2f, 0.4f, 1}, false, striker->transform());
  puck->AddComponent<platform::Animator>();
  GameObject* lights = scene.CreateGameObject("Mallet_Lights");
  lights->AddComponent<platform::Animator>();
  Named(scene, "Mallet_Light1")->transform()->SetParent(lights->transform());
  Named(scene, "Mallet_Light2")->transform()->SetParent(lights->transform());

  // The real hammer appears on the striker's reward spot only once the mallet has rung it.
  Named(scene, "Hammer")->SetActive(false);
  // The code note likewise waits for the water gun.
  Named(scene, "Code")->SetActive(false);
  (void)refs;
}

void BuildWinView(Scene& scene, LevelRefs& refs, InventoryManager& im) {
  GameObject* winCanvas = MakeCanvas(scene, "WinCanvas", 30);
  MakePanel(scene, "WinPanel", winCanvas, {0, 0, 0, 0.6f});
  MakeText(scene, "Win_Title", winCanvas, ui::PanelButton(-1), "You escaped!", 80);
  winCanvas->SetActive(false);
  GameObject* winCamera = scene.CreateGameObject("WinCamera");
  winCamera->transform()->SetPosition({0, 3, 26});
  winCamera->transform()->SetRotation(platform::Quat::LookRotation({0, -0.2f, -1}));
  winCamera->AddComponent<platform::Camera>();
  winCamera->SetActive(false);
  GameObject* music = scene.CreateGameObject("WinMusic");
  auto* winMusic = Sound(music, "WinMusic", 440, 880, 2.0f);

  im.ExitDoor = Named(scene, "Exitdoor1");
  im._Canvas = refs.canvas;
  im.WinCanvas = winCanvas;
  im.WinCamera = winCamera;
  im._Dozara = refs.dozara;
  im._Vudi = refs.vudi;
  im.WinMusic = winMusic;
}

void WireInventory(Scene& scene, LevelRefs& refs, InventoryManager& im) {
  GameObject* g = im.gameObject();
  im.PlacePlank = Sound(g, "PlacePlank", 200, 150, 0.3f, Wave::Noise);
  im.Plank_Placed = Named(scene, "Plank_Placed");
  im.Plank_transparent = refs.Target("Plank_transparent");
  im.RepairBoard = Sound(g, "RepairBoard", 400, 900, 0.5f, Wave::Square);
  im.GreenScreenMat = FlatMaterial("GreenScreenMat", {0.1f, 0.95f, 0.3f});
  im.CircusCars = Named(scene, "CircusCars")->GetComponent<platform::Animator>();
  im.Circus_Board_Screen = Named(scene, "Circus_Board_Screen");
  im.Circus_Board_Bubble = Named(scene, "Circus_Board_Bubble");
  im.Circus_Board = refs.Target("Circus_Board");
  im.Escape_Board_Screen = Named(scene, "Escape_Board_Screen");
  im.Escape_Board_Bubble = Named(scene, "Escape_Board_Bubble");
  im.Escape_Board = refs.Target("Escape_Board");
  im.WaterGun_Win = Sound(g, "WaterGun_Win", 600, 1200, 0.6f);
  im.Placed_WaterGun = Named(scene, "Placed_WaterGun");
  im.WaterSplach = Named(scene, "WaterSplach");
  im.Door_Code_ShowOff = Named(scene, "Door_Code_ShowOff");
  im.Door_Code = Named(scene, "Code");
  im.WaterGun_Bubble = Named(scene, "WaterGun_Bubble");
  im.WaterGun_Detector = refs.Target("WaterGun_Stand_Detector");
  im.DoorCodeOpen = Sound(g, "DoorCodeOpen", 800, 1600, 0.4f);
  im.DoorCode_Text = Named(scene, "DoorCode_Text");
  im.CodeBoard = refs.Target("Code_Board");
  im.Mallet_Win = Sound(g, "Mallet_Win", 300, 1500, 0.7f, Wave::Square);
  im.Mallet_Bubble = Named(scene, "Mallet_Bubble");
  im.Mallet_Hitpart_Blue = Named(scene, "Mallet_Hitpart_Blue");
  im.Mallet_Light = Named(scene, "Mallet_Lights");
  im.Placed_Mallet = Named(scene, "Placed_Mallet");
  im.FakeHammer = Named(scene, "FakeHammer");
  im._Hammer = Named(scene, "Hammer");
  im.Mallet_Receiver = refs.Target("Mallet_Receiver");
  im.HammerSound = Sound(g, "HammerSound", 180, 90, 0.3f, Wave::Noise);
  im.Hammer_Plank_Up = refs.Target("Hammer_Plank_Up");
  im.Hammer_Plank_Down = refs.Target("Hammer_Plank_Down");
  im._Gmanager = refs.gmanager->gameObject();
}

void WireLocksForTheEscape(InventoryManager& im, LevelRefs& refs, game::Lock& white) {
  white.WinCamera = im.WinCamera;
  white.WinCanvas = im.WinCanvas;
  white._Canvas = im._Canvas;
  white._Dozara = im._Dozara;
  white._Vudi = im._Vudi;
  white._Player = refs.player;
  white.WinMusic = im.WinMusic;
}

void BuildLoader(Scene& scene, LevelRefs& refs, InventoryManager& im, const Built& b) {
  GameObject* g = scene.CreateGameObject("LoaderManager");
  auto* lm = g->AddComponent<game::LoaderManager>();
  lm->CircusBoard = im.Circus_Board;
  lm->CircusBoardScreen = im.Circus_Board_Screen;
  lm->CircusBoardBubble = im.Circus_Board_Bubble;
  lm->CircusCars = Named(scene, "CircusCars");
  lm->EscapeBoard = im.Escape_Board;
  lm->EscapeBoardScreen = im.Escape_Board_Screen;
  lm->EscapeBoardBubble = im.Escape_Board_Bubble;
  lm->BoardGreenMat = im.GreenScreenMat;
  lm->Transparent_Plank = im.Plank_transparent;
  lm->PlacedPlank = im.Plank_Placed;
  lm->Plank = Named(scene, "Plank");
  lm->GreenLock1 = refs.Target("Green_Lock");
  lm->GreenLock2 = b.twin[0];
  lm->RedLock1 = refs.Target("Red_Lock");
  lm->RedLock2 = b.twin[1];
  lm->BlueLock1 = refs.Target("Blue_Lock");
  lm->BlueLock2 = b.twin[2];
  lm->OrangeLock = refs.Target("Orange_Lock");
  lm->WhiteLock = refs.Target("White_Lock");
  lm->GreenKey = Named(scene, "GreenKey");
  lm->RedKey = Named(scene, "RedKey");
  lm->BlueKey = Named(scene, "BlueKey");
  lm->OrangeKey = Named(scene, "OrangeKey");
  lm->WhiteKey = Named(scene, "WhiteKey");
  lm->YellowKey = Named(scene, "YellowKey");
  lm->GreenDoor1 = refs.Target("GREEN_DOOR");
  lm->GreenDoor2 = Named(scene, "GreenDoor_Lintel");
  lm->GreenDoor3 = Named(scene, "GreenDoor_Bar");
  lm->RedDoor1 = refs.Target("RED_DOOR");
  lm->RedDoor2 = Named(scene, "RedDoor_Lintel");
  lm->BlueDoor1 = refs.Target("BLUE_DOOR");
  lm->BlueDoor2 = Named(scene, "BlueDoor_Lintel");
  lm->OrangeDoor1 = refs.Target("ORANGE_DOOR");
  lm->OrangeDoor2 = Named(scene, "OrangeDoor_Lintel");
  lm->YellowDoor1 = refs.Target("YELLOW_DOOR");
  lm->YellowDoor2 = Named(scene, "YellowLock");
  lm->GreenKey_Template = im.GreenKey_Template;
  lm->RedKey_Template = im.RedKey_Template;
  lm->BlueKey_Template = im.BlueKey_Template;
  lm->OrangeKey_Template = im.OrangeKey_Template;
  lm->WhiteKey_Template = im.WhiteKey_Template;
  lm->YellowKey_Template = im.YellowKey_Template;
  lm->Plank_Template = im.Plank_Template;
  lm->Wrench = Named(scene, "Wrench");
  lm->Wrench_Template = im.Wrench_Template;
  lm->WaterGun = Named(scene, "WaterGun");
  lm->WaterGun_Template = im.WaterGun_Template;
  lm->PlacedWaterGun = im.Placed_WaterGun;
  lm->Show_Off_Code = im.Door_Code_ShowOff;
  lm->DoorCode = im.Door_Code;
  lm->WaterGun_Bubble = im.WaterGun_Bubble;
  lm->WaterGun_Stand_Detector = im.WaterGun_Detector;
  lm->Code = im.Door_Code;
  lm->Code_Template = im.Code_Template;
  lm->Code_Txt = im.DoorCode_Text;
  lm->Code_Detector = im.CodeBoard;
  lm->Mallet = Named(scene, "Mallet");
  lm->Mallet_Template = im.Mallet_Template;
  lm->Mallet_Receiver = im.Mallet_Receiver;
  lm->Hammer_Template = im.Hammer_Template;
  lm->HammerPlank_up = im.Hammer_Plank_Up;
  lm->HammerPlank_down = im.Hammer_Plank_Down;
  lm->Mallet_Bubble = im.Mallet_Bubble;
  lm->PlacedMallet = im.Placed_Mallet;
  lm->FakeHammer = im.FakeHammer;
  lm->Hammer = im._Hammer;
  lm->Mallet_Hitpart_Blue = im.Mallet_Hitpart_Blue;
  lm->Mallet_Lights = im.Mallet_Light;
  lm->Mallet_Light1 = Named(scene, "Mallet_Light1")->GetComponent<platform::MeshRenderer>();
  lm->Mallet_Light2 = Named(scene, "Mallet_Light2")->GetComponent<platform::MeshRenderer>();
  lm->RedLight = FlatMaterial("RedLight", {1, 0.1f, 0.1f});
}

void BindPrompts(LevelRefs& refs, InventoryManager& im, const Built& b) {
  game::Player& f = *refs.focus;
  InventoryManager* inv = &im;
  Bind(f.GreenDoorHand, [d = b.green] { d->OpenDoor(); });
  Bind(f.RedDoorHand, [d = b.red] { d->Open_RED_Door(); });
  Bind(f.BlueDoorHand, [d = b.blue] { d->Open_BLUE_Door(); });
  Bind(f.OrangeDoorHand, [d = b.orange] { d->Open_ORANGE_Door(); });
  Bind(f.YellowDoorHand, [d = b.yellow] { d->Click_Yellow_Door(); });
  Bind(f.GreenLockHand, [l = b.greenLock] { l->Click_Green_Lock(); });
  Bind(f.RedLockHand, [l = b.redLock] { l->Click_Red_Lock(); });
  Bind(f.BlueLockHand, [l = b.blueLock] { l->Click_Blue_Lock(); });
  Bind(f.OrangeLockHand, [l = b.orangeLock] { l->Click_Orange_Lock(); });
  Bind(f.WhiteLockHand, [l = b.whiteLock] { l->Click_White_Lock(); });
  Bind(f.PlankPlaceHand, [inv] { inv->Place_Plank(); });
  Bind(f.Circus_BoardHand, [inv] { inv->Place_Wrench_Circus(); });
  Bind(f.Escape_BoardHand, [inv] { inv->Place_Wrench_Escape(); });
  Bind(f.WaterGunPlaceHand, [inv] { inv->Place_WaterGun(); });
  Bind(f.CodePlaceHand, [inv] { inv->Place_Code(); });
  Bind(f.Mallet_Receiver_Hand, [inv] { inv->Place_Mallet(); });
  Bind(f.Hammer_Plak_Up_Hand, [inv] { inv->Place_Hammer_Up(); });
  Bind(f.Hammer_Plak_Down_Hand, [inv] { inv->Place_Hammer_Down(); });
}

}  // namespace

void BuildLevelFixtures(Scene& scene, LevelRefs& refs) {
  InventoryManager& im = *refs.inventory;
  Built built;
  BuildDoorsAndLocks(scene, refs, built);
  BuildFixtureLooks(scene, refs);
  BuildHintZones(scene, refs);
  WireInventory(scene, refs, im);
  BuildWinView(scene, refs, im);
  WireLocksForTheEscape(im, refs, *built.whiteLock);
  BuildLoader(scene, refs, im, built);
  BindPrompts(refs, im, built);
}

}  // namespace scenes::level
