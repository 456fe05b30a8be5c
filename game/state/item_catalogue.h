#pragma once
// The twelve portable items, in the fixed order the game walks them (the drops before a pick,
// the drop of everything on a catch). Each kind's literals are spelled exactly as the scene and
// the stored games use them; the table is the one place that knows them.
#include <array>

namespace game {

enum class ItemKind {
  GreenKey,
  RedKey,
  BlueKey,
  OrangeKey,
  Plank,
  Wrench,
  WaterGun,
  Code,
  WhiteKey,
  YellowKey,
  Mallet,
  Hammer,
};
inline constexpr int kItemKindCount = 12;

struct ItemInfo {
  ItemKind kind;
  const char* tag;          // tag of the scene item and of its template
  const char* displayName;  // shown while the item is focused
  const char* keyX;         // drop position keys (floats)
  const char* keyY;
  const char* keyZ;
  // The progress key whose 1 means the item was used up and is never restored; nullptr for the
  // tools that stay in hand (wrench, hammer).
  const char* usedUpBy;
};

inline constexpr std::array<ItemInfo, kItemKindCount> kItems{{
    {ItemKind::GreenKey, "greenkey", "Green Key", "green_key_x", "green_key_y", "green_key_z",
     "Opened_Green_Lock"},
    {ItemKind::RedKey, "redkey", "Red Key", "red_key_x", "red_key_y", "red_key_z",
     "Opened_Red_Lock"},
    {ItemKind::BlueKey, "bluekey", "Blue Key", "blue_key_x", "blue_key_y", "blue_key_z",
     "Opened_Blue_Lock"},
    {ItemKind::OrangeKey, "orangekey", "Orange Key", "orange_key_x", "orange_key_y", "orange_key_z",
     "Opened_Orange_Lock"},
    {ItemKind::Plank, "Plank", "Plank", "plank_key_x", "plank_key_y", "plank_key_z",
     "Placed_Plank"},
    {ItemKind::Wrench, "Wrench", "Wrench", "wrench_key_x", "wrench_key_y", "wrench_key_z", nullptr},
    {ItemKind::WaterGun, "WaterGun", "Water Gun", "watergun_x", "watergun_y", "watergun_z",
     "WaterGunPlaced"},
    {ItemKind::Code, "DoorCode", "Keycode", "code_key_x", "code_key_y", "code_key_z", "CodePlaced"},
    {ItemKind::WhiteKey, "whitekey", "White Key", "white_key_x", "white_key_y", "white_key_z",
     "Opened_White_Lock"},
    {ItemKind::YellowKey, "yellowkey", "Yellow Key", "yellow_key_x", "yellow_key_y", "yellow_key_z",
     "Opened_Yellow_Door"},
    {ItemKind::Mallet, "mallet", "Mallet", "mallet_x", "mallet_y", "mallet_z", "Placed_Mallet"},
    {ItemKind::Hammer, "Hammer", "Hammer", "hammer_x", "hammer_y", "hammer_z", nullptr},
}};

inline constexpr const ItemInfo& Info(ItemKind k) {
  return kItems[static_cast<int>(k)];
}

}  // namespace game
