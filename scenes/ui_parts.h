#pragma once
// The widgets of the level's screens and of the story's, placed by UI spots.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"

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

platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder);
// A full-screen backdrop that takes every press, so nothing under an open panel reacts.
platform::GameObject* MakePanel(platform::Scene& scene, const std::string& name,
                                platform::GameObject* canvas, platform::Color color);
platform::GameObject* MakeImage(platform::Scene& scene, const std::string& name,
                                platform::GameObject* parent, UiSpot spot, platform::Color color,
                                bool takesPresses = false);
platform::Text* MakeText(platform::Scene& scene, const std::string& name,
                         platform::GameObject* parent, UiSpot spot, const std::string& text,
                         int fontSize = 40);
// A button with a label; `onClick` may be empty (bound later by whoever owns the action).
platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, platform::Color color,
                             const std::string& label, std::function<void()> onClick = {});

}  // namespace scenes
