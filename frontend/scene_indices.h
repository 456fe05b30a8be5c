#pragma once
// The build indices the front end loads, and the two stored camera modes that pick a level.
namespace frontend {

inline constexpr int kMainMenu = 0;
inline constexpr int kCameraModeScreen = 1;
inline constexpr int kSettingsScreen = 2;
inline constexpr int kColourScreen = 3;
inline constexpr int kThirdPersonLevel = 4;
inline constexpr int kFirstPersonLevel = 5;
inline constexpr int kIntro = 6;

// Values of "CameraType"; 2 was never used, and 0 (missing) means no choice was made.
inline constexpr int kFirstPersonCamera = 1;
inline constexpr int kThirdPersonCamera = 3;

}  // namespace frontend
