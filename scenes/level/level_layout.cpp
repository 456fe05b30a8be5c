#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

using game::ItemKind;
using platform::Color;
using platform::Vec2;
using platform::Vec3;

constexpr Color kFloor{0.22f, 0.2f, 0.25f};
constexpr Color kRoomWall{0.35f, 0.3f, 0.38f};
constexpr Color kInner{0.42f, 0.28f, 0.3f};
constexpr Color kRoomGreen{0.1f, 0.7f, 0.2f};
constexpr Color kRoomRed{0.8f, 0.12f, 0.1f};
constexpr Color kRoomBlue{0.15f, 0.3f, 0.9f};
constexpr Color kRoomOrange{0.95f, 0.5f, 0.1f};
constexpr Color kRoomWhite{0.92f, 0.92f, 0.92f};
constexpr Color kRoomYellow{0.95f, 0.85f, 0.1f};
constexpr Color kPurple{0.5f, 0.15f, 0.6f};
constexpr Color kRoomWood{0.55f, 0.35f, 0.18f};
constexpr Color kRoomMetal{0.6f, 0.62f, 0.66f};
constexpr Color kBoard{0.1f, 0.1f, 0.12f};
constexpr Color kGhost{0.55f, 0.35f, 0.18f, 0.35f};

// A 40 x 40 yard walked as one chain of rooms, each door the only way into the next: the hub in
// the south (the player starts there) -> green door -> west room -> red door -> middle room ->
// blue door -> east room -> orange door -> exit hall (north of the middle room, the exit in its
// north wall) -> yellow door -> the closet in the north-west corner. Every wall runs into the
// walls it meets, so a closed door leaves no gap beside it.
constexpr float kH = 4.0f;  // wall height
constexpr float kT = 0.5f;  // wall thickness
const BlockSpec kBlocks[] = {
    {"Floor", {0, -0.5f, 0}, {40, 1, 40}, kFloor},
    {"Wall_North", {0, kH / 2, 20 + kT / 2}, {40 + 2 * kT, kH, kT}, kRoomWall},
    {"Wall_South", {0, kH / 2, -20 - kT / 2}, {40 + 2 * kT, kH, kT}, kRoomWall},
    {"Wall_East", {20 + kT / 2, kH / 2, 0}, {kT, kH, 40}, kRoomWall},
    {"Wall_West", {-20 - kT / 2, kH / 2, 0}, {kT, kH, 40}, kRoomWall},
    // Across the yard at z = -4, with the green doorway (2 wide) at x = -13 its only way north.
    {"Wall_Cross_1", {-17, kH / 2, -4}, {6, kH, kT}, kInner},
    {"Wall_Cross_2", {4, kH / 2, -4}, {32, kH, kT}, kInner},
    // West room | middle room and exit hall, at x = -7: the red doorway at z = 2 (west room to
    // middle room) and the yellow one at z = 17 (exit hall to the closet).
    {"Wall_West_Room_1", {-7, kH / 2, -1.5f}, {kT, kH, 5}, kInner},
    {"Wall_West_Room_2", {-7, kH / 2, 9.5f}, {kT, kH, 13}, kInner},
    {"Wall_West_Room_3", {-7, kH / 2, 19}, {kT, kH, 2}, kInner},
    // Middle room and exit hall | east room, at x = 7: the blue doorway at z = 2 (middle room to
    // east room) and the orange one at z = 14 (east room to exit hall).
    {"Wall_East_Room_1", {7, kH / 2, -1.5f}, {kT, kH, 5}, kInner},
    {"Wall_East_Room_2", {7, kH / 2, 8}, {kT, kH, 10}, kInner},
    {"Wall_East_Room_3", {7, kH / 2, 17.5f}, {kT, kH, 5}, kInner},
    // The middle room's north wall, shut: the exit hall is reached round by the east room.
    {"Wall_Exit_Hall", {0, kH / 2, 10}, {14, kH, kT}, kInner},
    // The closet's south wall, shut: the closet opens only onto the exit hall.
    {"Wall_Closet", {-13.5f, kH / 2, 14}, {13, kH, kT}, kInner},
    // Props: a few stalls to break the sight lines of the hub.
    {"Stall_1", {-10, 0.75f, -14}, {3, 1.5f, 2}, kRoomWood},
    {"Stall_2", {10, 0.75f, -9}, {3, 1.5f, 2}, kRoomWood},
    {"Exitdoor1", {0, 1.5f, 19.85f}, {2, 3, 0.2f}, kRoomMetal},
};

const TargetSpec kTargets[] = {
    // Doors fill their doorways; each padlock hangs on the face the player comes from.
    {"GREEN_DOOR", {-13, 1.5f, -4}, {2, 3, 0.3f}, kRoomGreen, false, false},
    {"Green_Lock", {-12.4f, 1.2f, -4.3f}, {0.3f, 0.4f, 0.2f}, kRoomGreen, false, true},
    {"RED_DOOR", {-7, 1.5f, 2}, {0.3f, 3, 2}, kRoomRed, false, false},
    {"Red_Lock", {-7.3f, 1.2f, 2.6f}, {0.2f, 0.4f, 0.3f}, kRoomRed, false, true},
    {"BLUE_DOOR", {7, 1.5f, 2}, {0.3f, 3, 2}, kRoomBlue, false, false},
    {"Blue_Lock", {6.7f, 1.2f, 2.6f}, {0.2f, 0.4f, 0.3f}, kRoomBlue, false, true},
    {"ORANGE_DOOR", {7, 1.5f, 14}, {0.3f, 3, 2}, kRoomOrange, false, false},
    {"Orange_Lock", {7.3f, 1.2f, 14.6f}, {0.2f, 0.4f, 0.3f}, kRoomOrange, false, true},
    {"YELLOW_DOOR", {-7, 1.5f, 17}, {0.3f, 3, 2}, kRoomYellow, false, false},
    // Painted on the hub's west wall: it looks like a door and never opens.
    {"PURPLE_DOOR", {-19.85f, 1.5f, -12}, {0.2f, 3, 2}, kPurple, false, false},
    // The exit: padlock, two nailed planks, the code board and the escape screen board.
    {"White_Lock", {0.6f, 1.5f, 19.55f}, {0.3f, 0.4f, 0.2f}, kRoomWhite, false, true},
    {"Hammer_Plank_Up", {0, 2.4f, 19.6f}, {2.4f, 0.3f, 0.1f}, kRoomWood, false, false},
    {"Hammer_Plank_Down", {0, 0.8f, 19.6f}, {2.4f, 0.3f, 0.1f}, kRoomWood, false, false},
    {"Code_Board", {-3, 1.5f, 19.9f}, {1, 1, 0.1f}, kBoard, false, false},
    {"Escape_Board", {3, 1.5f, 19.9f}, {1.2f, 0.8f, 0.1f}, kBoard, false, false},
    // The circus ride's board on the east room's far wall.
    {"Circus_Board", {19.9f, 1.5f, 4}, {0.1f, 0.8f, 1.2f}, kBoard, false, false},
    // Where the plank bridges the gap in the west room, and the water-gun and mallet games.
    {"Plank_transparent", {-13.5f, 0.05f, 6}, {1, 0.1f, 3}, kGhost, true, false},
    {"WaterGun_Stand_Detector", {16, 1, 14}, {0.8f, 0.8f, 0.8f}, kRoomMetal, true, false},
    {"Mallet_Receiver", {3, 0.5f, 8}, {0.8f, 1, 0.8f}, kRoomRed, false, false},
};

// What each room holds is what the next door or fixture asks for, laid out for a player who
// carries one thing at a time. Hub: the green key. West room: the plank and its spot, the red
// key and the mallet. Middle room: the striker and the blue key. East room: the orange key, the
// water gun and its stand, the wrench and the circus board. Exit hall: the exit wall, the
// hammer the striker hands out and the yellow key. Closet: the white key, and the code note once
// the water gun is on its stand.
constexpr Vec3 kKey{0.4f, 0.15f, 0.2f};
const ItemSpec kItemSpecs[] = {
    {ItemKind::GreenKey, {-4, 0, -16}, kKey, kRoomGreen},
    {ItemKind::RedKey, {-15, 0, 2}, kKey, kRoomRed},
    {ItemKind::BlueKey, {0, 0, 3}, kKey, kRoomBlue},
    {ItemKind::OrangeKey, {15, 0, 0}, kKey, kRoomOrange},
    {ItemKind::Plank, {-17, 0, 0}, {0.3f, 0.08f, 1.6f}, kRoomWood},
    {ItemKind::Wrench, {16, 0, 1}, {0.2f, 0.1f, 0.6f}, kRoomMetal},
    {ItemKind::WaterGun, {12, 0, 8}, {0.25f, 0.35f, 0.5f}, kRoomBlue},
    {ItemKind::Code, {-16, 0, 17}, {0.3f, 0.05f, 0.4f}, kRoomWhite},
    {ItemKind::WhiteKey, {-12, 0, 17}, kKey, kRoomWhite},
    {ItemKind::YellowKey, {4, 0, 16}, kKey, kRoomYellow},
    {ItemKind::Mallet, {-11, 0, 11}, {0.3f, 0.3f, 0.8f}, kRoomWood},
    {ItemKind::Hammer, {-3, 0, 13}, {0.2f, 0.15f, 0.5f}, kRoomMetal},
};
static_assert(std::size(kItemSpecs) == game::kItemKindCount);

}  // namespace

std::span<const BlockSpec> Blocks() {
  return kBlocks;
}
std::span<const TargetSpec> Targets() {
  return kTargets;
}
std::span<const ItemSpec> Items() {
  return kItemSpecs;
}
PlayerStart Start() {
  return {{-13, 0, -16}, 0};
}
Vec3 DozaraPost() {
  return {-16, 0, 11};
}
Vec3 VudiPost() {
  return {15, 0, 15};
}
Vec3 TemplateShelf() {
  return {0, -20, 0};
}
float InteractDistance(bool firstPerson) {
  return firstPerson ? 4.0f : 8.0f;
}

namespace ui {
// Reference units of a 1080-high screen, measured from the corner each spot is anchored to. The
// narrowest phone (4:3, 1440 wide) with a notch on both sides keeps about 1180 of them between
// its insets: the left corner's joystick (490) and the right corner's cluster (510) fit with room
// to spare, and every control is at least 130 high, above 9 mm on the smallest phone.
UiSpot PromptSlot(int slot) {
  return {{1, 0}, {-210, 485.0f + 140.0f * float(slot)}, {320, 130}};
}
UiSpot DropPrompt() {
  // Under the pause button: the middle of the right half stays free for looking.
  return {{1, 1}, {-210, -240}, {300, 130}};
}
UiSpot InventoryIcon() {
  return {{0, 1}, {105, -250}, {150, 150}};
}
UiSpot CenterPoint() {
  return {{0.5f, 0.5f}, {0, 0}, {24, 24}};
}
UiSpot FocusName() {
  return {{0.5f, 0.5f}, {0, -80}, {560, 64}};
}
UiSpot PauseButton() {
  return {{1, 1}, {-85, -85}, {130, 130}};
}
UiSpot LifesPlate() {
  return {{0, 1}, {150, -112}, {220, 84}};
}
UiSpot LifesText() {
  return {{0, 1}, {190, -112}, {120, 84}};
}
UiSpot TimerText() {
  return {{0.5f, 1}, {0, -62}, {260, 84}};
}
UiSpot Announcement() {
  return {{0.5f, 0.5f}, {0, 220}, {760, 110}};
}
UiSpot PanelTitle(float x) {
  return {{0.5f, 0.5f}, {x, 215}, {620, 120}};
}
UiSpot PanelButton(int row, float x) {
  return {{0.5f, 0.5f}, {x, 40.0f - 170.0f * float(row)}, {480, 130}};
}
UiSpot PanelCard(int rows, float x) {
  // From above the title (at 210, 120 high) to below the last row.
  const float top = 300.0f;
  const float bottom = 40.0f - 170.0f * float(rows - 1) - 65.0f - 45.0f;
  return {{0.5f, 0.5f}, {x, (top + bottom) * 0.5f}, {520, top - bottom}};
}
}  // namespace ui

}  // namespace scenes::level
