#pragma once
// The twelve portable items, in the fixed order the game walks them (the drops before a pick,
// the drop of everything on a catch). Each kind's literals are spelled exactly as the scene and
// the stored games use them; this table is the one place that knows them.
//
// The inventory's per-kind fields, flags and operations carry the kind's names in their own
// identifiers (`GreenKey_InventoryIcon`, `has_green_key`, `Greenkey_Pick`), and the level's
// objects carry the same names as strings ("GreenKey_InventoryIcon"). So that a field, its
// object and its kind can never drift apart, the rows below are written once, as a list that
// the inventory, its builder and the tests expand:
//
//   X(Kind, Object, Hand, Carried, Pick, Drop, Remove, PickSound, PickPrompt,
//     tag, displayName, keyX, keyY, keyZ, usedUpBy)
//
//   Kind        the ItemKind enumerator
//   Object      the item's own object; its icon, template and drop prompt are named after it
//               (Object_InventoryIcon, Object_Template, Object_DropHand)
//   Hand        the in-hand object (the code note's is Keycode_Hand, off the pattern)
//   Carried     the inventory's carried flag
//   Pick, Drop, Remove   the inventory's three operations of the kind
//   PickSound   the inventory's audio source played on a pick
//   PickPrompt  the focus ray's pick prompt for the kind
//   tag         tag of the scene item and of its template (letter case as stored)
//   displayName shown while the item is focused
//   keyX..keyZ  drop position keys (floats)
//   usedUpBy    the progress key whose 1 means the item was used up and is never restored;
//               nullptr for the tools that stay in hand (wrench, hammer)
#include <array>

// clang-format off
#define CARNIVAL_ITEM_KINDS(X)                                                                    \
  X(GreenKey, GreenKey, GreenKey_Hand, has_green_key, Greenkey_Pick, Greenkey_Drop,               \
    RemoveGreenKey, PickKeys, GreenKeyHand,                                                       \
    "greenkey", "Green Key", "green_key_x", "green_key_y", "green_key_z", "Opened_Green_Lock")     \
  X(RedKey, RedKey, RedKey_Hand, has_red_key, Redkey_Pick, Redkey_Drop,                           \
    RemoveRedKey, PickKeys, RedKeyHand,                                                           \
    "redkey", "Red Key", "red_key_x", "red_key_y", "red_key_z", "Opened_Red_Lock")                \
  X(BlueKey, BlueKey, BlueKey_Hand, has_blue_key, Bluekey_Pick, Bluekey_Drop,                     \
    RemoveBlueKey, PickKeys, BlueKeyHand,                                                         \
    "bluekey", "Blue Key", "blue_key_x", "blue_key_y", "blue_key_z", "Opened_Blue_Lock")          \
  X(OrangeKey, OrangeKey, OrangeKey_Hand, has_orange_key, Orangekey_Pick, Orangekey_Drop,         \
    RemoveOrangeKey, PickKeys, OrangeKeyHand,                                                     \
    "orangekey", "Orange Key", "orange_key_x", "orange_key_y", "orange_key_z",                    \
    "Opened_Orange_Lock")                                                                         \
  X(Plank, Plank, Plank_Hand, has_plank, Plank_Pick, Plank_Drop,                                  \
    RemovePlank, PickPlank, PlankPickHand,                                                        \
    "Plank", "Plank", "plank_key_x", "plank_key_y", "plank_key_z", "Placed_Plank")                \
  X(Wrench, Wrench, Wrench_Hand, has_wrench, Wrench_Pick, Wrench_Drop,                            \
    RemoveWrench, PickWrench, WrenchPickHand,                                                     \
    "Wrench", "Wrench", "wrench_key_x", "wrench_key_y", "wrench_key_z", nullptr)                  \
  X(WaterGun, WaterGun, WaterGun_Hand, has_watergun, WaterGun_Pick, WaterGun_Drop,                \
    RemoveWaterGun, PickWrench, WaterGunPickHand,                                                 \
    "WaterGun", "Water Gun", "watergun_x", "watergun_y", "watergun_z", "WaterGunPlaced")          \
  X(Code, Code, Keycode_Hand, has_code, Code_Pick, Code_Drop,                                     \
    RemoveCode, PickWrench, CodePickHand,                                                         \
    "DoorCode", "Keycode", "code_key_x", "code_key_y", "code_key_z", "CodePlaced")                \
  X(WhiteKey, WhiteKey, WhiteKey_Hand, has_white_key, Whitekey_Pick, Whitekey_Drop,               \
    RemoveWhiteKey, PickKeys, WhiteKeyHand,                                                       \
    "whitekey", "White Key", "white_key_x", "white_key_y", "white_key_z", "Opened_White_Lock")    \
  X(YellowKey, YellowKey, YellowKey_Hand, has_yellow_key, Yellowkey_Pick, Yellowkey_Drop,         \
    RemoveYellowKey, PickKeys, YellowKeyHand,                                                     \
    "yellowkey", "Yellow Key", "yellow_key_x", "yellow_key_y", "yellow_key_z",                    \
    "Opened_Yellow_Door")                                                                         \
  X(Mallet, Mallet, Mallet_Hand, has_mallet, Mallet_Pick, Mallet_Drop,                            \
    RemoveMallet, PickPlank, MalletPickHand,                                                      \
    "mallet", "Mallet", "mallet_x", "mallet_y", "mallet_z", "Placed_Mallet")                      \
  X(Hammer, Hammer, Hammer_Hand, has_hammer, Hammer_Pick, Hammer_Drop,                            \
    RemoveHammer, PickWrench, HammerPickHand,                                                     \
    "Hammer", "Hammer", "hammer_x", "hammer_y", "hammer_z", nullptr)
// clang-format on

namespace game {

enum class ItemKind {
#define CARNIVAL_ITEM_ENUMERATOR(Kind, ...) Kind,
  CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_ENUMERATOR)
#undef CARNIVAL_ITEM_ENUMERATOR
};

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
  // The scene's objects of the kind, by name.
  const char* object;      // the item as it first lies in the level
  const char* icon;        // shown in the on-screen inventory while carried
  const char* templ;       // copied where the item is dropped or restored
  const char* dropPrompt;  // drops the carried item
  const char* hand;        // shows the item in the avatar's hand
  const char* pickPrompt;  // the focus ray's offer to take it
  const char* pickSound;   // the inventory's audio source (and clip) played on a pick
};

inline constexpr std::array kItems{
#define CARNIVAL_ITEM_INFO(Kind, Object, Hand, Carried, Pick, Drop, Remove, PickSound, PickPrompt, \
                           tag, displayName, keyX, keyY, keyZ, usedUpBy)                           \
  ItemInfo{ItemKind::Kind,                                                                         \
           tag,                                                                                    \
           displayName,                                                                            \
           keyX,                                                                                   \
           keyY,                                                                                   \
           keyZ,                                                                                   \
           usedUpBy,                                                                               \
           #Object,                                                                                \
           #Object "_InventoryIcon",                                                               \
           #Object "_Template",                                                                    \
           #Object "_DropHand",                                                                    \
           #Hand,                                                                                  \
           #PickPrompt,                                                                            \
           #PickSound},
    CARNIVAL_ITEM_KINDS(CARNIVAL_ITEM_INFO)
#undef CARNIVAL_ITEM_INFO
};
inline constexpr int kItemKindCount = static_cast<int>(kItems.size());
static_assert(kItemKindCount == 12);

inline constexpr const ItemInfo& Info(ItemKind k) {
  return kItems[static_cast<int>(k)];
}

}  // namespace game
