#pragma once
// Every key the game keeps in the preference store, spelled exactly as stored. Stored games
// depend on these spellings ("Lifes", "ClothsColor", the drop keys with and without "_key"), so
// they never change.
namespace game::keys {

// Front-end choices and level markers.
inline constexpr const char* StartedGame = "StartedGame";
inline constexpr const char* Lifes = "Lifes";
inline constexpr const char* Timer = "Timer";
inline constexpr const char* BotSpeed = "BotSpeed";
inline constexpr const char* CameraType = "CameraType";
inline constexpr const char* SkinColor = "SkinColor";
inline constexpr const char* HairColor = "HairColor";
inline constexpr const char* EyeColor = "EyeColor";
inline constexpr const char* ClothsColor = "ClothsColor";
inline constexpr const char* ScarfColor = "ScarfColor";
inline constexpr const char* MalletColor = "MalletColor";

// Progress flags: written only as 1, done only when equal to 1.
inline constexpr const char* Opened_Green_Lock = "Opened_Green_Lock";
inline constexpr const char* Opened_Red_Lock = "Opened_Red_Lock";
inline constexpr const char* Opened_Blue_Lock = "Opened_Blue_Lock";
inline constexpr const char* Opened_Orange_Lock = "Opened_Orange_Lock";
inline constexpr const char* Opened_White_Lock = "Opened_White_Lock";
inline constexpr const char* Opened_Green_Door = "Opened_Green_Door";
inline constexpr const char* Opened_Red_Door = "Opened_Red_Door";
inline constexpr const char* Opened_Blue_Door = "Opened_Blue_Door";
inline constexpr const char* Opened_Orange_Door = "Opened_Orange_Door";
inline constexpr const char* Opened_Yellow_Door = "Opened_Yellow_Door";
inline constexpr const char* Placed_Plank = "Placed_Plank";
inline constexpr const char* CircusScreenBoardRepaired = "CircusScreenBoardRepaired";
inline constexpr const char* EscapeScreenBoardRepaired = "EscapeScreenBoardRepaired";
inline constexpr const char* WaterGunPlaced = "WaterGunPlaced";
inline constexpr const char* CodePlaced = "CodePlaced";
inline constexpr const char* Placed_Mallet = "Placed_Mallet";
inline constexpr const char* HammerPlank_up_Destroyed = "HammerPlank_up_Destroyed";
inline constexpr const char* HammerPlank_down_Destroyed = "HammerPlank_down_Destroyed";

// The escape needs these five, read in this order.
inline constexpr const char* kExitSteps[] = {HammerPlank_up_Destroyed, HammerPlank_down_Destroyed,
                                             CodePlaced, Opened_White_Lock,
                                             EscapeScreenBoardRepaired};

}  // namespace game::keys
