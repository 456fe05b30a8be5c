#pragma once
// The carnival block-out as data: every box of the level, where each item starts, where the
// fixtures stand and where the on-screen controls sit. Moving a wall or an item is an edit here,
// never in the builder. Positions are world units (y up); an item's position is the point it
// rests on (its pivot is at its base, like a dropped copy standing at the avatar's feet).
#include <span>

#include "game/state/item_catalogue.h"
#include "platform/math.h"
#include "scenes/ui_parts.h"

namespace scenes::level {

// A plain box of the block-out (floor, walls, props): solid, drawn in one colour.
struct BlockSpec {
  const char* name;
  platform::Vec3 center;
  platform::Vec3 size;
  platform::Color color;
};

// A named thing the focus ray recognises: a door, a lock, a board, a stand.
struct TargetSpec {
  const char* name;
  platform::Vec3 center;
  platform::Vec3 size;
  platform::Color color;
  bool trigger;      // walk-through (a detector, the ghost of the plank)
  bool hangingLock;  // carries a kinematic rigid body until the padlock is opened
};

struct ItemSpec {
  game::ItemKind kind;
  platform::Vec3 restsAt;
  platform::Vec3 size;
  platform::Color color;
};

struct PlayerStart {
  platform::Vec3 position;
  float yaw;  // degrees around y; 0 faces +z
};

std::span<const BlockSpec> Blocks();
std::span<const TargetSpec> Targets();
std::span<const ItemSpec> Items();
PlayerStart Start();

// Where the chasers wait before they come into play.
platform::Vec3 DozaraPost();
platform::Vec3 VudiPost();
// Templates live out of sight; they are inactive anyway.
platform::Vec3 TemplateShelf();

// How far the focus ray reaches from the camera: the third-person camera stands behind the
// avatar, so it needs the longer reach.
float InteractDistance(bool firstPerson);

namespace ui {
// The focus ray's prompts (pick, place, open: usually one at a time) stack upwards from the
// first slot, over the jump button, where the right thumb rests.
UiSpot PromptSlot(int slot);
UiSpot DropPrompt();  // the carried item's drop, under the pause button
UiSpot InventoryIcon();
UiSpot CenterPoint();
UiSpot FocusName();
UiSpot PauseButton();
UiSpot LifesPlate();  // a heart and the lives left
UiSpot LifesText();   // inside the plate, right of the heart
UiSpot TimerText();
UiSpot Announcement();  // the first chaser's arrival
UiSpot PanelTitle(float x = 0);
// Buttons of the panels, top row 0, in a column centred `x` units right of the screen's centre.
UiSpot PanelButton(int row, float x = 0);
// The plate behind a panel's title and `rows` buttons.
UiSpot PanelCard(int rows, float x = 0);
// The pause panel's column stands left of the featured-game card.
// On a 16:9 screen or wider both stay clear of the play screen's corners, which show through the
// shade.
inline constexpr float kPauseColumnX = -250.0f;
inline constexpr float kPauseCardX = 230.0f;
}  // namespace ui

}  // namespace scenes::level
