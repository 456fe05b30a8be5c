#pragma once
// The widgets of the level's screens and of the story's, placed by UI spots, in the menu screens'
// family: their night-fair palette, their type, their square-cornered buttons and cards. The
// level's own round controls and pills are in scenes/level/hud_parts.h.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "scenes/palette.h"

namespace platform {
class Scene;
}

namespace scenes {

// A screen element: anchored at a point of the screen (0..1), offset and sized in reference
// pixels of a 1920 x 1080 layout.
struct UiSpot {
  platform::Vec2 anchor;
  platform::Vec2 offset;
  platform::Vec2 size;
};

// Every button of the level keeps at least this size on the display, whatever the phone.
inline constexpr float kMinTouchTargetMm = 9.0f;

namespace palette {
using namespace scenes::front::palette;
// The face behind words and pictograms over the world: dark enough that cream reads on it
// whatever the world shows behind.
inline constexpr platform::Color kPlate = platform::Color::FromBytes(14, 10, 34, 217);
inline constexpr platform::Color kPlum = platform::Color::FromBytes(88, 56, 150);
inline constexpr platform::Color kWine = platform::Color::FromBytes(168, 30, 52);
}  // namespace palette

struct Style {
  platform::Color face;
  platform::Color text;
  int fontSize;
};
// The panels' first choice and the rest, the prompts that act and the one that lets go.
inline constexpr Style kPanelPrimary{palette::kGold, palette::kInk, 52};
inline constexpr Style kPanelSecondary{palette::kPlum, palette::kCream, 48};
inline constexpr Style kPromptStyle{palette::kGold, palette::kInk, 44};
inline constexpr Style kDropStyle{palette::kWine, palette::kCream, 44};

platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder);
// A full-screen backdrop that takes every press, so nothing under an open panel reacts.
platform::GameObject* MakePanel(platform::Scene& scene, const std::string& name,
                                platform::GameObject* canvas, platform::Color color);
platform::GameObject* MakeImage(platform::Scene& scene, const std::string& name,
                                platform::GameObject* parent, UiSpot spot, platform::Color color,
                                bool takesPresses = false);
platform::Text* MakeText(platform::Scene& scene, const std::string& name,
                         platform::GameObject* parent, UiSpot spot, const std::string& text,
                         int fontSize = 40, platform::Color color = palette::kCream);
// The menu's button (a face with a darker lip) and its label; `onClick` may be empty (bound later
// by whoever owns the action).
platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, const Style& style,
                             const std::string& label, std::function<void()> onClick = {});
// The same with a plain face colour and a white label.
platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, platform::Color face,
                             const std::string& label, std::function<void()> onClick = {});
// The menu's card: a square plate with a gold trim along its top.
platform::GameObject* MakeCard(platform::Scene& scene, const std::string& name,
                               platform::GameObject* parent, UiSpot spot);
}  // namespace scenes
