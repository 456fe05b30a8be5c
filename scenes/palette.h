#pragma once
// The night fair's colours, shared by the menu screens and the level's screens so that both read
// as one family.
#include "platform/math.h"

namespace scenes::front {

namespace palette {
inline constexpr platform::Color kNight = platform::Color::FromBytes(14, 10, 34);
inline constexpr platform::Color kDusk = platform::Color::FromBytes(36, 22, 70);
inline constexpr platform::Color kCard = platform::Color::FromBytes(48, 30, 88, 240);
inline constexpr platform::Color kGold = platform::Color::FromBytes(255, 196, 64);
inline constexpr platform::Color kRed = platform::Color::FromBytes(214, 44, 70);
inline constexpr platform::Color kTeal = platform::Color::FromBytes(30, 170, 170);
inline constexpr platform::Color kInk = platform::Color::FromBytes(30, 16, 40);
inline constexpr platform::Color kCream = platform::Color::FromBytes(250, 240, 220);
inline constexpr platform::Color kGrey = platform::Color::FromBytes(110, 104, 124);
inline constexpr platform::Color kShade = platform::Color::FromBytes(0, 0, 0, 170);
}  // namespace palette

}  // namespace scenes::front
