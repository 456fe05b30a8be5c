/*
 * Turns the plain block-out into a playable level by adding components, extra objects and
 * cross-references to things found by name. BuildLevelFixtures runs the steps in a fixed order,
 * since later steps look up objects or copy fields that earlier ones made. Doors and padlocks come
 * first, and a Built record carries them to the steps that follow. The fixtures' looks and hint
 * zones are next, then the inventory and the win view, whose references the white padlock copies.
 * The restore's references and the prompt bindings close the build. A failed lookup mostly leaves
 * a null that later steps skip or report through the wiring, so one pass can collect several
 * missing names.
 */
#include "scenes/level/level_fixtures.h"

#include <algorithm>
#include <string>
#include <vector>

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
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/blockout.h"
#include "scenes/level/fixtures_layout.h"
#include "scenes/level/hud_parts.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_sounds.h"
#include "scenes/ui_parts.h"
#include "scenes/wiring.h"

namespace scenes::level {

namespace {

using game::InventoryManager;
using game::LoaderManager;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

GameObject* MakeProp(Scene& scene, const PropSpec& p, platform::Transform* parent = nullptr) {
  GameObject* g = MakeBox(scene, p.name, p.center, p.size, p.color, p.solid, parent);
  // Props that start hidden are still created here, so the reference tables can find them by name
  // later on.
  g->SetActive(p.active);
  return g;
}

// Each call adds a fresh source instead of reusing one, so an object can hold several sounds side
// by side, as the inventory's does. A shared source would have its clip overwritten by the next
// call.
platform::AudioSource* Sound(GameObject* g, const std::string& name, float from, float to,
                             float seconds, Wave wave = Wave::Sine) {
  auto* source = g->AddComponent<platform::AudioSource>();
  source->clip = Tone(name, from, to, seconds, wave);
  return source;
}

// Carries raw pointers from BuildDoorsAndLocks to the later steps. A null member means the object,
// or a piece it depends on, was not found. The twin slots run green, red, blue, and that order is
// relied on both when the pairs are linked and when the loader gets its second locks.
struct Built {
  GameObject* twin[3] = {};
  game::Door *green = nullptr, *red = nullptr, *blue = nullptr, *orange = nullptr;
  game::Lock *greenLock = nullptr, *redLock = nullptr, *blueLock = nullptr, *orangeLock = nullptr,
             *whiteLock = nullptr;
  game::YellowDoor* yellow = nullptr;
};

// A padlock: it falls under physics once opened, and sounds as it lets go.
game::Lock* Padlock(GameObject* g, const std::string& colour) {
  // A missing padlock gives a null lock, which stays null in Built until BindTo reports the prompt
  // that needed it.
  if (!g) return nullptr;
  // Heard from where the padlock hangs; the inventory's sounds stay the player's own.
  Sound(g, colour + "_Lock_Drop", 700, 300, 0.25f, Wave::Square)->spatialBlend = 1.0f;
  // Layout targets marked hangingLock are described as already carrying a body, so an existing one
  // is reused and a second is added to nothing.
  auto* body = g->GetComponent<platform::Rigidbody>();
  if (!body) body = g->AddComponent<platform::Rigidbody>();
  // Kinematic and without gravity, the body hangs still on its door until the lock is opened.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  return g->AddComponent<game::Lock>();
}

// Makes one working door from the slab and its extra pieces. The slab and every piece must exist;
// otherwise it returns null before adding a single component, so no half-built door is left in the
// scene.
game::Door* MakeDoor(Wiring& w, LevelRefs& refs, const char* doorName, const char* lockName,
                     std::initializer_list<const char*> pieces, bool secondAnimator) {
  GameObject* g = w.Object(doorName);
  auto* lock = w.Get<platform::Rigidbody>(lockName);
  std::vector<GameObject*> found;
  // All pieces are looked up before the check below, so every missing name passes through the
  // wiring and not just the first.
  for (const char* piece : pieces) found.push_back(w.Object(piece));
  if (!g || std::find(found.begin(), found.end(), nullptr) != found.end()) return nullptr;

  // This source gets no clip here; the door's two sounds are kept in locked_Sfx and open_Sfx
  // further down. Full spatial blend makes them come from the doorway.
  g->AddComponent<platform::AudioSource>()->spatialBlend = 1.0f;
  g->AddComponent<platform::Animator>();  // its own "locked" shake
  auto* door = g->AddComponent<game::Door>();
  door->Lock = lock;
  // The slab goes in first and the pieces follow in the order given, which makes doors[1] the
  // first listed piece. The second animator below depends on that.
  door->doors.push_back(g);
  door->doors.insert(door->doors.end(), found.begin(), found.end());
  // Closed, every piece that stands on the ground cuts the chasers' mesh; the lintels hang above
  // their heads and the padlock-side lock is too small to matter.
  for (GameObject* piece : door->doors) {
    auto* box = piece->GetComponent<platform::BoxCollider>();
    // Tests the piece's bottom edge: centre height minus half the box height. The green slab is
    // centred at 1.5 and 3 high, so its bottom is 1.5 - 1.5 = 0 and it becomes an obstacle; a
    // piece whose bottom is above 0.5 is skipped, as is one without a box collider.
    if (!box || piece->transform()->position().y - box->size().y * 0.5f > 0.5f) continue;
    auto* obstacle = piece->AddComponent<platform::NavMeshObstacle>();
    // The obstacle takes the collider's own size and centre, so the hole in the mesh matches what
    // blocks the player.
    obstacle->size = box->size();
    obstacle->center = box->center();
  }
  if (secondAnimator && door->doors.size() > 1)
    door->anim2 = door->doors[1]->AddComponent<platform::Animator>();
  // Holds the whole door name, not just a colour, so the clips are called GREEN_DOOR_Locked,
  // GREEN_DOOR_Open and so on.
  const std::string colour = doorName;
  door->locked_Sfx = Tone(colour + "_Locked", 140, 110, 0.3f, Wave::Square);
  door->open_Sfx = Tone(colour + "_Open", 300, 600, 0.4f);
  door->_Gmanager = refs.gmanager;
  return door;
}

// Creates the extra door pieces first, because MakeDoor finds them by name, then the padlocks and
// their twins, then the doors.
void BuildDoorsAndLocks(Scene& scene, Wiring& w, LevelRefs& refs, Built& b) {
  for (const PieceSpec& p : DoorPieces()) MakeProp(scene, p.piece);
  // The block-out's padlocks, looked up before their twins take the same names.
  GameObject* green = w.Object("Green_Lock");
  GameObject* red = w.Object("Red_Lock");
  GameObject* blue = w.Object("Blue_Lock");
  int i = 0;
  for (const TwinLockSpec& t : TwinLocks()) {
    GameObject* first = w.Object(t.lock);
    // Without its first padlock a twin has nothing to copy or pair with, so it is not made. The
    // count then falls short of three and is reported after the loop.
    if (!first) continue;
    auto* box = first->GetComponent<platform::BoxCollider>();
    auto* renderer = first->GetComponent<platform::MeshRenderer>();
    // The twin copies the first padlock's collider size and colour, so the pair looks alike. A
    // first padlock without a collider falls back to 0.3 x 0.4 x 0.2, and one without a material
    // to the default colour.
    GameObject* twin = MakeBox(
        scene, t.lock, t.center, box ? box->size() : Vec3{0.3f, 0.4f, 0.2f},
        renderer && renderer->material ? renderer->material->color : platform::Color{}, true);
    // The index moves only when a twin is stored, and the bound keeps a longer table from writing
    // past the three slots.
    if (i < 3) b.twin[i++] = twin;
  }
  if (i != 3) w.NoteMissing("the three twin padlocks (green, red, blue)");
  b.greenLock = Padlock(green, "Green");
  b.redLock = Padlock(red, "Red");
  b.blueLock = Padlock(blue, "Blue");
  b.orangeLock = Padlock(w.Object("Orange_Lock"), "Orange");
  b.whiteLock = Padlock(w.Object("White_Lock"), "White");
  // With a twin skipped, the later ones would have moved down a slot and could be paired with the
  // wrong colour, so linking needs all three. Checking the first padlocks also guarantees that the
  // lock pointers used below are not null, as Padlock returns null only for a null object. When
  // this fails, the first padlocks still work on their own.
  if (i == 3 && green && red && blue) {
    game::Lock* twins[3] = {Padlock(b.twin[0], "Green"), Padlock(b.twin[1], "Red"),
                            Padlock(b.twin[2], "Blue")};
    // Either padlock of a pair lets go of both.
    b.greenLock->RelatedLock = b.twin[0];
    twins[0]->RelatedLock = green;
    b.redLock->RelatedLock = b.twin[1];
    twins[1]->RelatedLock = red;
    b.blueLock->RelatedLock = b.twin[2];
    twins[2]->RelatedLock = blue;
  }

  // The doors follow the padlocks because MakeDoor asks for a rigid body under the lock's name,
  // and Padlock makes sure there is one.
  b.green =
      MakeDoor(w, refs, "GREEN_DOOR", "Green_Lock", {"GreenDoor_Lintel", "GreenDoor_Bar"}, true);
  b.red = MakeDoor(w, refs, "RED_DOOR", "Red_Lock", {"RedDoor_Lintel"}, true);
  b.blue = MakeDoor(w, refs, "BLUE_DOOR", "Blue_Lock", {"BlueDoor_Lintel"}, true);
  // The orange door is the one built without a second animator, so its anim2 is left as the Door
  // component sets it up.
  b.orange = MakeDoor(w, refs, "ORANGE_DOOR", "Orange_Lock", {"OrangeDoor_Lintel"}, false);

  auto* yellowBox = w.Get<platform::BoxCollider>("YELLOW_DOOR");
  GameObject* yellowLock = w.Object("YellowLock");
  // Leaves b.yellow null, which BindPrompts reports. The yellow door is last in this function, so
  // anything added below it would be skipped along with it.
  if (!yellowBox) return;
  GameObject* yellow = yellowBox->gameObject();
  // Its own opening leaves the obstacle in place: the chasers find the yellow doorway again
  // once the level is next restored, where the opened door is gone altogether.
  auto* yellowObstacle = yellow->AddComponent<platform::NavMeshObstacle>();
  yellowObstacle->size = yellowBox->size();
  b.yellow = yellow->AddComponent<game::YellowDoor>();
  b.yellow->YellowLock = yellowLock;
}

// Hint zones sit on the layer the focus ray passes through, so they never hide what they hint at.
void BuildHintZones(Scene& scene, Wiring& w, LevelRefs& refs) {
  for (const HintZoneSpec& z : HintZones()) {
    GameObject* zone = scene.CreateGameObject(z.name);
    zone->transform()->SetPosition(z.center);
    zone->layer = platform::kIgnoreRaycastLayer;
    auto* box = zone->AddComponent<platform::BoxCollider>();
    box->SetSize(z.size);
    // A trigger lets the player walk into the zone instead of bumping against it.
    box->SetTrigger(true);
    GameObject* bubble = MakeBox(scene, std::string(z.name) + "_Hint", {0, 0, 0},
                                 {0.5f, 0.35f, 0.05f}, {1, 1, 1, 0.9f}, false);
    bubble->transform()->SetParent(zone->transform());
    // Set after the parent is attached, so this is the placement that stands; the origin given to
    // MakeBox is only a placeholder.
    bubble->transform()->SetPosition(z.bubble);
    bubble->layer = platform::kIgnoreRaycastLayer;
    bubble->SetActive(false);
    auto* hint = zone->AddComponent<game::PlankBubble>();
    // The zone follows the player's transform, so refs.player has to be filled in before the
    // fixtures are built.
    hint->tumbo = refs.player->transform();
    hint->child = bubble;
  }
  // The plank's hint belongs to its spot and goes with it.
  auto* bubble = w.Get<platform::Transform>("Plank_Bubble");
  auto* spot = w.Get<platform::Transform>("Plank_transparent");
  if (bubble && spot) bubble->SetParent(spot);
}

// Creates the objects that WireInventory and BuildLoader later look up by name, among them
// CircusCars, DoorCode_Text, Mallet_Hitpart_Blue and Mallet_Lights. Renaming one here means
// changing its entry in both tables.
void BuildFixtureLooks(Scene& scene, Wiring& w) {
  for (const PropSpec& p : FixtureProps()) MakeProp(scene, p);

  GameObject* ride = scene.CreateGameObject("CircusRide");
  ride->transform()->SetPosition(CircusRideOrigin());
  GameObject* cars = MakeBox(scene, "CircusCars", CircusCarsStart(), {1.2f, 0.8f, 2},
                             {0.9f, 0.2f, 0.6f}, false, ride->transform());
  cars->AddComponent<platform::Animator>();

  GameObject* text = scene.CreateGameObject("DoorCode_Text");
  // Sits just above the code board: the board is centred at y 1.5 and 1 high, so its top is at
  // 2.0, and this is 0.3 higher. The z matches the board's front face, 19.9 - 0.05 = 19.85.
  text->transform()->SetPosition({-3, 2.3f, 19.85f});
  text->AddComponent<platform::TextMesh>()->text = "- - - -";
  text->AddComponent<platform::Animator>();

  GameObject* striker = scene.CreateGameObject("Mallet_Striker");
  // Stands 0.05 behind the mallet receiver, which is centred at z 8 and 0.8 deep, so its far face
  // is at 8.4. Moving the receiver in the layout means moving this too.
  striker->transform()->SetPosition({3, 0, 8.45f});
  GameObject* puck = MakeBox(scene, "Mallet_Hitpart_Blue", {0, 0.3f, 0}, {0.3f, 0.2f, 0.1f},
                             {0.2f, 0.4f, 1}, false, striker->transform());
  puck->AddComponent<platform::Animator>();
  // Both lights hang under one parent, so a single animator can drive them together.
  GameObject* lights = scene.CreateGameObject("Mallet_Lights");
  lights->AddComponent<platform::Animator>();
  for (const char* light : {"Mallet_Light1", "Mallet_Light2"})
    if (auto* t = w.Get<platform::Transform>(light)) t->SetParent(lights->transform());

  // The real hammer appears on the striker's reward spot only once the mallet has rung it; the
  // code note likewise waits for the water gun.
  for (const char* reward : {"Hammer", "Code"})
    if (GameObject* g = w.Object(reward)) g->SetActive(false);
}

void BuildWinView(Scene& scene, Wiring& w, LevelRefs& refs, InventoryManager& im) {
  GameObject* winCanvas = MakeCanvas(scene, "WinCanvas", 30);
  MakePanel(scene, "WinPanel", winCanvas, {0, 0, 0, 0.6f});
  GiveBackdrop(MakeText(scene, "Win_Title", winCanvas, ui::PanelTitle(), "You escaped!", 80,
                        palette::kGold));
  // The canvas and the win camera are built complete but switched off, so neither shows during
  // play. The inventory and the white padlock hold the references needed to turn them on.
  winCanvas->SetActive(false);
  GameObject* winCamera = scene.CreateGameObject("WinCamera");
  winCamera->transform()->SetPosition({0, 3, 26});
  // Looks back at the exit from outside the north wall, tilted down about 11 degrees. From z 26 to
  // the exit door at 19.85 is 6.15 units, a drop of 6.15 x 0.2 = 1.23, so the view centres on
  // height 1.77 of a door 3 high.
  winCamera->transform()->SetRotation(platform::Quat::LookRotation({0, -0.2f, -1}));
  winCamera->AddComponent<platform::Camera>();
  winCamera->SetActive(false);
  // The music has an object of its own, so switching the win canvas or camera on and off does not
  // touch it.
  GameObject* music = scene.CreateGameObject("WinMusic");
  auto* winMusic = Sound(music, "WinMusic", 440, 880, 2.0f);

  im.ExitDoor = w.Object("Exitdoor1");
  im._Canvas = refs.controlsCanvas;
  im.WinCanvas = winCanvas;
  im.WinCamera = winCamera;
  im._Dozara = refs.dozara;
  im._Vudi = refs.vudi;
  im.WinMusic = winMusic;
}

// The fixtures' objects the inventory shows, hides and recolours as each tool is used.
const Ref<InventoryManager> kInventoryRefs[] = {
    {&InventoryManager::Plank_Placed, "Plank_Placed"},
    {&InventoryManager::Plank_transparent, "Plank_transparent"},
    {&InventoryManager::CircusCars, "CircusCars"},
    {&InventoryManager::Circus_Board_Screen, "Circus_Board_Screen"},
    {&InventoryManager::Circus_Board_Bubble, "Circus_Board_Bubble"},
    {&InventoryManager::Circus_Board, "Circus_Board"},
    {&InventoryManager::Escape_Board_Screen, "Escape_Board_Screen"},
    {&InventoryManager::Escape_Board_Bubble, "Escape_Board_Bubble"},
    {&InventoryManager::Escape_Board, "Escape_Board"},
    {&InventoryManager::Placed_WaterGun, "Placed_WaterGun"},
    {&InventoryManager::WaterSplach, "WaterSplach"},
    {&InventoryManager::Door_Code_ShowOff, "Door_Code_ShowOff"},
    {&InventoryManager::Door_Code, "Code"},
    {&InventoryManager::WaterGun_Bubble, "WaterGun_Bubble"},
    {&InventoryManager::WaterGun_Detector, "WaterGun_Stand_Detector"},
    {&InventoryManager::DoorCode_Text, "DoorCode_Text"},
    {&InventoryManager::CodeBoard, "Code_Board"},
    {&InventoryManager::Mallet_Bubble, "Mallet_Bubble"},
    {&InventoryManager::Mallet_Hitpart_Blue, "Mallet_Hitpart_Blue"},
    {&InventoryManager::Mallet_Light, "Mallet_Lights"},
    {&InventoryManager::Placed_Mallet, "Placed_Mallet"},
    {&InventoryManager::FakeHammer, "FakeHammer"},
    {&InventoryManager::_Hammer, "Hammer"},
    {&InventoryManager::Mallet_Receiver, "Mallet_Receiver"},
    {&InventoryManager::Hammer_Plank_Up, "Hammer_Plank_Up"},
    {&InventoryManager::Hammer_Plank_Down, "Hammer_Plank_Down"},
};

void WireInventory(Wiring& w, LevelRefs& refs, InventoryManager& im) {
  GameObject* g = im.gameObject();
  // The names must already exist, so this runs after BuildFixtureLooks. That step has also
  // switched Hammer and Code off, so the lookup has to reach inactive objects as well.
  w.Resolve(im, kInventoryRefs);
  im.PlacePlank = Sound(g, "PlacePlank", 200, 150, 0.3f, Wave::Noise);
  im.RepairBoard = Sound(g, "RepairBoard", 400, 900, 0.5f, Wave::Square);
  // BuildLoader hands this same material to the restore, so it must be set before that step runs.
  im.GreenScreenMat = FlatMaterial("GreenScreenMat", {0.1f, 0.95f, 0.3f});
  im.WaterGun_Win = Sound(g, "WaterGun_Win", 600, 1200, 0.6f);
  im.DoorCodeOpen = Sound(g, "DoorCodeOpen", 800, 1600, 0.4f);
  im.Mallet_Win = Sound(g, "Mallet_Win", 300, 1500, 0.7f, Wave::Square);
  im.HammerSound = Sound(g, "HammerSound", 180, 90, 0.3f, Wave::Noise);
  // The inventory keeps the manager's game object, whereas each Door keeps the component itself.
  im._Gmanager = refs.gmanager->gameObject();
}

// Gives the exit's padlock the same win view and chasers that the inventory holds, so both refer
// to the same objects. It copies from the inventory, so BuildWinView has to run first; otherwise
// the padlock would receive fields not yet set.
void WireLocksForTheEscape(InventoryManager& im, LevelRefs& refs, game::Lock* whiteLock) {
  if (!whiteLock) return;
  game::Lock& white = *whiteLock;
  white.WinCamera = im.WinCamera;
  white.WinCanvas = im.WinCanvas;
  white._Canvas = im._Canvas;
  white._Dozara = im._Dozara;
  white._Vudi = im._Vudi;
  white._Player = refs.player;
  white.WinMusic = im.WinMusic;
}

// What the restore rebuilds: the fixtures, padlocks and doors as the scene first holds them,
// the items it puts back, and the templates it copies them from.
const Ref<LoaderManager> kLoaderRefs[] = {
    {&LoaderManager::CircusBoard, "Circus_Board"},
    {&LoaderManager::CircusBoardScreen, "Circus_Board_Screen"},
    {&LoaderManager::CircusBoardBubble, "Circus_Board_Bubble"},
    {&LoaderManager::CircusCars, "CircusCars"},
    {&LoaderManager::EscapeBoard, "Escape_Board"},
    {&LoaderManager::EscapeBoardScreen, "Escape_Board_Screen"},
    {&LoaderManager::EscapeBoardBubble, "Escape_Board_Bubble"},
    {&LoaderManager::Transparent_Plank, "Plank_transparent"},
    {&LoaderManager::PlacedPlank, "Plank_Placed"},
    {&LoaderManager::Plank, "Plank"},
    {&LoaderManager::GreenLock1, "Green_Lock"},
    {&LoaderManager::RedLock1, "Red_Lock"},
    {&LoaderManager::BlueLock1, "Blue_Lock"},
    {&LoaderManager::OrangeLock, "Orange_Lock"},
    {&LoaderManager::WhiteLock, "White_Lock"},
    {&LoaderManager::GreenKey, "GreenKey"},
    {&LoaderManager::RedKey, "RedKey"},
    {&LoaderManager::BlueKey, "BlueKey"},
    {&LoaderManager::OrangeKey, "OrangeKey"},
    {&LoaderManager::WhiteKey, "WhiteKey"},
    {&LoaderManager::YellowKey, "YellowKey"},
    {&LoaderManager::GreenDoor1, "GREEN_DOOR"},
    {&LoaderManager::GreenDoor2, "GreenDoor_Lintel"},
    {&LoaderManager::GreenDoor3, "GreenDoor_Bar"},
    {&LoaderManager::RedDoor1, "RED_DOOR"},
    {&LoaderManager::RedDoor2, "RedDoor_Lintel"},
    {&LoaderManager::BlueDoor1, "BLUE_DOOR"},
    {&LoaderManager::BlueDoor2, "BlueDoor_Lintel"},
    {&LoaderManager::OrangeDoor1, "ORANGE_DOOR"},
    {&LoaderManager::OrangeDoor2, "OrangeDoor_Lintel"},
    {&LoaderManager::YellowDoor1, "YELLOW_DOOR"},
    {&LoaderManager::YellowDoor2, "YellowLock"},
    {&LoaderManager::GreenKey_Template, "GreenKey_Template"},
    {&LoaderManager::RedKey_Template, "RedKey_Template"},
    {&LoaderManager::BlueKey_Template, "BlueKey_Template"},
    {&LoaderManager::OrangeKey_Template, "OrangeKey_Template"},
    {&LoaderManager::WhiteKey_Template, "WhiteKey_Template"},
    {&LoaderManager::YellowKey_Template, "YellowKey_Template"},
    {&LoaderManager::Plank_Template, "Plank_Template"},
    {&LoaderManager::Wrench, "Wrench"},
    {&LoaderManager::Wrench_Template, "Wrench_Template"},
    {&LoaderManager::WaterGun, "WaterGun"},
    {&LoaderManager::WaterGun_Template, "WaterGun_Template"},
    {&LoaderManager::PlacedWaterGun, "Placed_WaterGun"},
    {&LoaderManager::Show_Off_Code, "Door_Code_ShowOff"},
    {&LoaderManager::DoorCode, "Code"},
    {&LoaderManager::WaterGun_Bubble, "WaterGun_Bubble"},
    {&LoaderManager::WaterGun_Stand_Detector, "WaterGun_Stand_Detector"},
    {&LoaderManager::Code, "Code"},
    {&LoaderManager::Code_Template, "Code_Template"},
    {&LoaderManager::Code_Txt, "DoorCode_Text"},
    {&LoaderManager::Code_Detector, "Code_Board"},
    {&LoaderManager::Mallet, "Mallet"},
    {&LoaderManager::Mallet_Template, "Mallet_Template"},
    {&LoaderManager::Mallet_Receiver, "Mallet_Receiver"},
    {&LoaderManager::Hammer_Template, "Hammer_Template"},
    {&LoaderManager::HammerPlank_up, "Hammer_Plank_Up"},
    {&LoaderManager::HammerPlank_down, "Hammer_Plank_Down"},
    {&LoaderManager::Mallet_Bubble, "Mallet_Bubble"},
    {&LoaderManager::PlacedMallet, "Placed_Mallet"},
    {&LoaderManager::FakeHammer, "FakeHammer"},
    {&LoaderManager::Hammer, "Hammer"},
    {&LoaderManager::Mallet_Hitpart_Blue, "Mallet_Hitpart_Blue"},
    {&LoaderManager::Mallet_Lights, "Mallet_Lights"},
    {&LoaderManager::Mallet_Light1, "Mallet_Light1"},
    {&LoaderManager::Mallet_Light2, "Mallet_Light2"},
};

// Gathers in one component what the restore needs. Most references come from the name table; those
// that a name cannot settle, and the two materials, are set by hand.
void BuildLoader(Scene& scene, Wiring& w, InventoryManager& im, const Built& b) {
  GameObject* g = scene.CreateGameObject("LoaderManager");
  auto* lm = g->AddComponent<LoaderManager>();
  w.Resolve(*lm, kLoaderRefs);
  // The twin padlocks share their first's name; the builder made them and knows them apart.
  lm->GreenLock2 = b.twin[0];
  lm->RedLock2 = b.twin[1];
  lm->BlueLock2 = b.twin[2];
  lm->BoardGreenMat = im.GreenScreenMat;
  lm->RedLight = FlatMaterial("RedLight", {1, 0.1f, 0.1f});
}

// Each operation is bound only once its owner exists; a missing owner was noted where it was
// looked for, so the build fails with it either way.
template <class T, class Op>
void BindTo(Wiring& w, const char* prompt, T* owner, Op op) {
  // The binding keeps a raw pointer to the owner and a copy of the member pointer, so the owner
  // must live as long as the prompt can be used. The operation has to be callable without
  // arguments.
  if (owner)
    w.Bind(prompt, [owner, op] { (owner->*op)(); });
  else
    w.NoteMissing(std::string(prompt) + " (its operation's owner)");
}

void BindPrompts(Wiring& w, InventoryManager& im, const Built& b) {
  using IM = InventoryManager;
  BindTo(w, "GreenDoorHand", b.green, &game::Door::OpenDoor);
  BindTo(w, "RedDoorHand", b.red, &game::Door::Open_RED_Door);
  BindTo(w, "BlueDoorHand", b.blue, &game::Door::Open_BLUE_Door);
  BindTo(w, "OrangeDoorHand", b.orange, &game::Door::Open_ORANGE_Door);
  BindTo(w, "YellowDoorHand", b.yellow, &game::YellowDoor::Click_Yellow_Door);
  // Built keeps only the first lock of each pair, so these prompts run on that one, and its
  // RelatedLock link leads to the twin.
  BindTo(w, "GreenLockHand", b.greenLock, &game::Lock::Click_Green_Lock);
  BindTo(w, "RedLockHand", b.redLock, &game::Lock::Click_Red_Lock);
  BindTo(w, "BlueLockHand", b.blueLock, &game::Lock::Click_Blue_Lock);
  BindTo(w, "OrangeLockHand", b.orangeLock, &game::Lock::Click_Orange_Lock);
  BindTo(w, "WhiteLockHand", b.whiteLock, &game::Lock::Click_White_Lock);
  // From here on the owner is the inventory itself, whose address is never null, so these prompts
  // are always bound.
  BindTo(w, "PlankPlaceHand", &im, &IM::Place_Plank);
  BindTo(w, "Circus_BoardHand", &im, &IM::Place_Wrench_Circus);
  BindTo(w, "Escape_BoardHand", &im, &IM::Place_Wrench_Escape);
  BindTo(w, "WaterGunPlaceHand", &im, &IM::Place_WaterGun);
  BindTo(w, "CodePlaceHand", &im, &IM::Place_Code);
  BindTo(w, "Mallet_Receiver_Hand", &im, &IM::Place_Mallet);
  // The prompt names spell Plak while the objects are Hammer_Plank_Up and Hammer_Plank_Down, so
  // one cannot be derived from the other.
  BindTo(w, "Hammer_Plak_Up_Hand", &im, &IM::Place_Hammer_Up);
  BindTo(w, "Hammer_Plak_Down_Hand", &im, &IM::Place_Hammer_Down);
}

}  // namespace

void BuildLevelFixtures(Scene& scene, LevelRefs& refs, Wiring& wiring) {
  // The inventory must already exist in refs; it is dereferenced at once, without a null check.
  // The same holds for the player and the game manager in later steps.
  InventoryManager& im = *refs.inventory;
  // Lives only for this call. The bindings capture the component pointers themselves and not this
  // record, so nothing refers to it afterwards.
  Built built;
  BuildDoorsAndLocks(scene, wiring, refs, built);
  BuildFixtureLooks(scene, wiring);
  BuildHintZones(scene, wiring, refs);
  WireInventory(wiring, refs, im);
  BuildWinView(scene, wiring, refs, im);
  WireLocksForTheEscape(im, refs, built.whiteLock);
  BuildLoader(scene, wiring, im, built);
  BindPrompts(wiring, im, built);
}

}  // namespace scenes::level
