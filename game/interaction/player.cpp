/*
 * Works out what the player is looking at and shows the matching prompt, item name and centre
 * marker. Each frame Update casts a ray from the middle of the view and hands the object it meets,
 * or null, to ApplyFocus. That runs the focused object's name and tag through the rule table,
 * where a row switches its own prompt, may set the text and selects a marker, and then tidies up
 * what no rule claimed. Door rows read the static flags of InventoryManager and lock rows read the
 * padlock's body, so prompts follow the state of the scene without being told of changes.
 */
#include "game/interaction/player.h"

#include <string_view>

#include "game/interaction/inventory_manager.h"
#include "game/state/item_catalogue.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace game {

namespace {

using Prompt = platform::GameObject* Player::*;
using Marker = Player::Marker;

// Fixtures, doors and locks are recognised by object name. Items go by tag, because a dropped copy
// has "(Clone)" added to its name and a name test would miss it.
enum class Test { Name, Tag };
enum class Condition { None, DoorClosed, LockHanging };

struct Rule {
  Test test;
  const char* literal;
  Condition condition;
  // Points at the live static flag, so the test sees its present value. A DoorClosed row must
  // supply it, since Holds dereferences it unchecked; the other rows leave it null.
  const bool* doorOpened;  // for DoorClosed
  Prompt shows;
  Prompt hides;      // the same colour's other prompt, or nullptr
  const char* text;  // nullptr: the rule leaves the text alone
  Marker marker;
};

// Tags and display names come from the catalogue, so an item's rule and IsItemTag compare against
// the same string.
constexpr const char* TagOf(ItemKind k) {
  return Info(k).tag;
}
constexpr const char* NameOf(ItemKind k) {
  return Info(k).displayName;
}

using IM = InventoryManager;
using P = Player;

// The order matters: when several rules select a marker the last one stands, and a rule that
// matches but whose condition fails keeps its prompt as the previous frame left it.
const Rule kRules[] = {
    {Test::Name, "GREEN_DOOR", Condition::DoorClosed, &IM::green_door_opened, &P::GreenDoorHand,
     &P::GreenLockHand, nullptr, Marker::Door},
    {Test::Name, "Green_Lock", Condition::LockHanging, nullptr, &P::GreenLockHand,
     &P::GreenDoorHand, nullptr, Marker::Key},
    {Test::Tag, TagOf(ItemKind::GreenKey), Condition::None, nullptr, &P::GreenKeyHand, nullptr,
     NameOf(ItemKind::GreenKey), Marker::Items},
    {Test::Name, "RED_DOOR", Condition::DoorClosed, &IM::red_door_opened, &P::RedDoorHand,
     &P::RedLockHand, nullptr, Marker::Door},
    {Test::Name, "Red_Lock", Condition::LockHanging, nullptr, &P::RedLockHand, &P::RedDoorHand,
     nullptr, Marker::Key},
    {Test::Tag, TagOf(ItemKind::RedKey), Condition::None, nullptr, &P::RedKeyHand, nullptr,
     NameOf(ItemKind::RedKey), Marker::Items},
    {Test::Name, "White_Lock", Condition::LockHanging, nullptr, &P::WhiteLockHand, nullptr, nullptr,
     Marker::Key},
    {Test::Tag, TagOf(ItemKind::WhiteKey), Condition::None, nullptr, &P::WhiteKeyHand, nullptr,
     NameOf(ItemKind::WhiteKey), Marker::Items},
    {Test::Name, "BLUE_DOOR", Condition::DoorClosed, &IM::blue_door_opened, &P::BlueDoorHand,
     &P::BlueLockHand, nullptr, Marker::Door},
    {Test::Name, "Blue_Lock", Condition::LockHanging, nullptr, &P::BlueLockHand, &P::BlueDoorHand,
     nullptr, Marker::Key},
    {Test::Tag, TagOf(ItemKind::BlueKey), Condition::None, nullptr, &P::BlueKeyHand, nullptr,
     NameOf(ItemKind::BlueKey), Marker::Items},
    {Test::Name, "ORANGE_DOOR", Condition::DoorClosed, &IM::orange_door_opened, &P::OrangeDoorHand,
     &P::OrangeLockHand, nullptr, Marker::Door},
    {Test::Name, "Orange_Lock", Condition::LockHanging, nullptr, &P::OrangeLockHand,
     &P::OrangeDoorHand, nullptr, Marker::Key},
    {Test::Tag, TagOf(ItemKind::OrangeKey), Condition::None, nullptr, &P::OrangeKeyHand, nullptr,
     NameOf(ItemKind::OrangeKey), Marker::Items},
    {Test::Name, "YELLOW_DOOR", Condition::DoorClosed, &IM::yellow_door_opened, &P::YellowDoorHand,
     nullptr, nullptr, Marker::Door},
    {Test::Tag, TagOf(ItemKind::YellowKey), Condition::None, nullptr, &P::YellowKeyHand, nullptr,
     NameOf(ItemKind::YellowKey), Marker::Items},
    {Test::Name, "Plank_transparent", Condition::None, nullptr, &P::PlankPlaceHand, nullptr,
     nullptr, Marker::Plank},
    {Test::Tag, TagOf(ItemKind::Plank), Condition::None, nullptr, &P::PlankPickHand, nullptr,
     NameOf(ItemKind::Plank), Marker::Items},
    {Test::Tag, TagOf(ItemKind::Wrench), Condition::None, nullptr, &P::WrenchPickHand, nullptr,
     NameOf(ItemKind::Wrench), Marker::Items},
    {Test::Name, "Circus_Board", Condition::None, nullptr, &P::Circus_BoardHand, nullptr, nullptr,
     Marker::Wrench},
    {Test::Name, "Escape_Board", Condition::None, nullptr, &P::Escape_BoardHand, nullptr, nullptr,
     Marker::Wrench},
    {Test::Tag, TagOf(ItemKind::WaterGun), Condition::None, nullptr, &P::WaterGunPickHand, nullptr,
     NameOf(ItemKind::WaterGun), Marker::Items},
    {Test::Name, "WaterGun_Stand_Detector", Condition::None, nullptr, &P::WaterGunPlaceHand,
     nullptr, nullptr, Marker::WaterGun},
    {Test::Tag, TagOf(ItemKind::Code), Condition::None, nullptr, &P::CodePickHand, nullptr,
     NameOf(ItemKind::Code), Marker::Items},
    {Test::Name, "Code_Board", Condition::None, nullptr, &P::CodePlaceHand, nullptr, nullptr,
     Marker::Door},
    {Test::Tag, TagOf(ItemKind::Mallet), Condition::None, nullptr, &P::MalletPickHand, nullptr,
     NameOf(ItemKind::Mallet), Marker::Items},
    {Test::Name, "Mallet_Receiver", Condition::None, nullptr, &P::Mallet_Receiver_Hand, nullptr,
     nullptr, Marker::Mallet},
    {Test::Tag, TagOf(ItemKind::Hammer), Condition::None, nullptr, &P::HammerPickHand, nullptr,
     NameOf(ItemKind::Hammer), Marker::Items},
    {Test::Name, "Hammer_Plank_Down", Condition::None, nullptr, &P::Hammer_Plak_Down_Hand, nullptr,
     nullptr, Marker::Hammer},
    {Test::Name, "Hammer_Plank_Up", Condition::None, nullptr, &P::Hammer_Plak_Up_Hand, nullptr,
     nullptr, Marker::Hammer},
};
// Stops the build when a row is added or lost without this count being changed, a reminder to look
// at kAllPrompts too.
static_assert(std::size(kRules) == 30);

// With nothing in range every prompt goes, in this order.
const Prompt kAllPrompts[] = {
    &P::GreenDoorHand,         &P::GreenKeyHand,        &P::GreenLockHand,
    &P::RedDoorHand,           &P::RedKeyHand,          &P::RedLockHand,
    &P::BlueDoorHand,          &P::BlueKeyHand,         &P::BlueLockHand,
    &P::OrangeDoorHand,        &P::OrangeKeyHand,       &P::OrangeLockHand,
    &P::PlankPlaceHand,        &P::PlankPickHand,       &P::Circus_BoardHand,
    &P::Escape_BoardHand,      &P::WrenchPickHand,      &P::WaterGunPickHand,
    &P::WaterGunPlaceHand,     &P::CodePickHand,        &P::CodePlaceHand,
    &P::WhiteKeyHand,          &P::WhiteLockHand,       &P::YellowDoorHand,
    &P::YellowKeyHand,         &P::MalletPickHand,      &P::Mallet_Receiver_Hand,
    &P::Hammer_Plak_Down_Hand, &P::Hammer_Plak_Up_Hand, &P::HammerPickHand,
};
// Each rule shows a prompt of its own, so both tables hold 30 entries. A prompt left out of this
// one would stay on after the ray stops meeting anything.
static_assert(std::size(kAllPrompts) == 30);

// Names whose focus keeps the marker as it was when no rule selected one (an open door, a fallen
// lock, the door that never opens).
constexpr std::string_view kMarkerKeepers[] = {
    "GREEN_DOOR",      "Green_Lock",      "RED_DOOR",          "Red_Lock",
    "BLUE_DOOR",       "Blue_Lock",       "ORANGE_DOOR",       "Orange_Lock",
    "White_Lock",      "YELLOW_DOOR",     "PURPLE_DOOR",       "Hammer_Plank_Down",
    "Hammer_Plank_Up", "Mallet_Receiver", "Code_Board",        "WaterGun_Stand_Detector",
    "Escape_Board",    "Circus_Board",    "Plank_transparent",
};

// Covers the whole catalogue, so a new kind counts as an item here even before it has a rule.
bool IsItemTag(const std::string& tag) {
  for (const ItemInfo& item : kItems)
    if (tag == item.tag) return true;
  return false;
}

// The comparison is exact, case included: "Green_Lock" is a keeper, "green_lock" is not.
bool IsMarkerKeeper(const std::string& name) {
  for (std::string_view keeper : kMarkerKeepers)
    if (name == keeper) return true;
  return false;
}

// Asked only once a rule has matched. A door counts as closed while its flag is false; a lock
// counts as hanging while its body is kinematic, and one without a body does not count.
bool Holds(const Rule& rule, const platform::GameObject& focused) {
  switch (rule.condition) {
    case Condition::None:
      return true;
    case Condition::DoorClosed:
      return !*rule.doorOpened;
    case Condition::LockHanging: {
      auto* body = focused.GetComponent<platform::Rigidbody>();
      return body && body->isKinematic();
    }
  }
  return false;
}

}  // namespace

// Reuses the remembered camera while it is enabled and still tagged as the main one, which spares
// a scene search each frame. Otherwise it searches again and remembers the result, which may be
// null, so the caller has to test it.
platform::Camera* Player::MainCamera() {
  platform::Camera* c = camera_.get();
  if (c && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  c = platform::Camera::Main(scene());
  camera_ = c;
  return c;
}

void Player::Update() {
  platform::Camera* camera = MainCamera();
  if (!camera) {
    // With no camera there is no line of sight, so the prompts are cleared just as when the ray
    // meets nothing.
    ApplyFocus(nullptr);
    return;
  }
  const platform::Screen& screen = engine().screen();
  // A screen of 1920 by 1080 gives about 1.78; a height of zero falls back to 1 instead of
  // dividing by it.
  float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
  platform::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}, aspect);
  platform::RaycastHit hit;
  // The mask is inverted: layers set in layerMask are the ones the ray passes through, and all the
  // others can stop it, up to interactDistance.
  if (platform::physics::Raycast(scene(), ray, &hit, interactDistance, ~layerMask))
    ApplyFocus(hit.gameObject());
  else
    ApplyFocus(nullptr);
}

// Takes a hanging "Red_Lock" as follows: RED_DOOR does not match and its prompt goes off, Red_Lock
// shows RedLockHand and selects the Key marker, and the remaining rows switch their own prompts
// off. The name is a keeper, so the marker stays, and the item text is cleared because the object
// is no item.
void Player::ApplyFocus(const platform::GameObject* focused) {
  if (!focused) {
    if (name) name->text.clear();
    Set_Center_Point_Inactive();
    for (Prompt p : kAllPrompts) SetActive(this->*p, false);
    return;
  }
  const std::string& n = focused->name;
  const std::string& t = focused->tag;
  for (const Rule& rule : kRules) {
    bool matches = rule.test == Test::Name ? n == rule.literal : t == rule.literal;
    // There is no early exit on a match: every other row still has to switch its own prompt off,
    // or the last object's prompt would linger.
    if (!matches) {
      SetActive(this->*rule.shows, false);
      continue;
    }
    if (!Holds(rule, *focused)) continue;
    SetActive(this->*rule.shows, true);
    if (rule.hides) SetActive(this->*rule.hides, false);
    if (rule.text && name) name->text = rule.text;
    Select(rule.marker);
  }
  bool item = IsItemTag(t);
  // An object that is neither an item nor a keeper, such as a wall, puts the marker back to
  // inactive.
  if (!item && !IsMarkerKeeper(n)) Set_Center_Point_Inactive();
  // The transparent plank is the exception: its rule sets no text, so whatever name was showing
  // before stays up while it is in focus.
  if (!item && n != "Plank_transparent" && name) name->text.clear();
}

// Select uses a Marker's numeric value as an index into this array, so the order here has to
// follow the enum; a new marker needs its place in both.
std::array<platform::GameObject*, 9> Player::Markers() const {
  return {Point_Inactive, Point_Items,    Point_key,    Point_Door,  Point_plank,
          Point_wrench,   Point_watergun, Point_mallet, Point_hammer};
}

// Writes all nine on each call, so whichever marker was on before goes off without being
// remembered.
void Player::Select(Marker m) {
  auto markers = Markers();
  for (size_t i = 0; i < markers.size(); ++i) SetActive(markers[i], i == static_cast<size_t>(m));
}

// ApplyFocus calls this both for an empty ray and for an object that no list knows.
void Player::Set_Center_Point_Inactive() {
  Select(Marker::Inactive);
}
void Player::Set_Center_Point_Items() {
  Select(Marker::Items);
}
void Player::Set_Center_Point_Key() {
  Select(Marker::Key);
}
void Player::Set_Center_Point_Door() {
  Select(Marker::Door);
}
void Player::Set_Center_Point_Plank() {
  Select(Marker::Plank);
}
void Player::Set_Center_Point_Wrench() {
  Select(Marker::Wrench);
}
void Player::Set_Center_Point_WaterGun() {
  Select(Marker::WaterGun);
}
void Player::Set_Center_Point_Mallet() {
  Select(Marker::Mallet);
}
void Player::Set_Center_Point_Hammer() {
  Select(Marker::Hammer);
}

}  // namespace game
