#pragma once
// The look of the front-end screens: one canvas layout for every landscape screen from 4:3 to
// 21:9 (a 1920 x 1080 reference scaled by height, so everything that matters sits in the middle
// 1440 units and the rest hangs off the edges), the night-fair colours, and the widgets the
// screens are made of.
#include <string>

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "scenes/palette.h"

namespace platform {
class Scene;
}

namespace scenes::front {

// Anchored at a point of its parent (0..1), offset and sized in reference units.
struct Spot {
  platform::Vec2 anchor{0.5f, 0.5f};
  platform::Vec2 offset;
  platform::Vec2 size{100, 100};
};

struct ButtonStyle {
  platform::Color face = palette::kGold;
  platform::Color text = palette::kInk;
  int fontSize = 48;
};
inline constexpr ButtonStyle kPrimary{palette::kGold, palette::kInk, 56};
inline constexpr ButtonStyle kSecondary{palette::kTeal, palette::kCream, 40};
inline constexpr ButtonStyle kDanger{palette::kRed, palette::kCream, 44};
inline constexpr ButtonStyle kDisabled{palette::kGrey, platform::Color::FromBytes(190, 186, 200),
                                       56};

platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder);
platform::RectTransform* Place(platform::GameObject* g, Spot spot);
platform::RectTransform* Fill(platform::GameObject* g);
// A coloured rectangle; it takes presses only when asked (a panel's backdrop, a card).
platform::Image* MakeImage(platform::Scene& scene, const std::string& name,
                           platform::GameObject* parent, Spot spot, platform::Color color,
                           bool takesPresses = false);
platform::Image* MakeFullScreen(platform::Scene& scene, const std::string& name,
                                platform::GameObject* parent, platform::Color color,
                                bool takesPresses);
platform::Text* MakeText(platform::Scene& scene, const std::string& name,
                         platform::GameObject* parent, Spot spot, const std::string& text,
                         int fontSize, platform::Color color = palette::kCream,
                         platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
// A face with a label and a darker lip along its bottom edge; bound later through the wiring.
platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, Spot spot, const ButtonStyle& style,
                             const std::string& label);
// A gold frame around the whole of `parent` with a small badge, shown while it is chosen.
platform::GameObject* MakeMark(platform::Scene& scene, const std::string& name,
                               platform::GameObject* parent, platform::Vec2 size,
                               float thickness = 10.0f, bool badge = true);

// The night sky behind a screen, with a string of fair lights along its top.
platform::GameObject* MakeBackdrop(platform::Scene& scene, platform::GameObject* canvas);
// The screen's "FadePanel" on a canvas of its own above everything else.
platform::Animator* MakeFadePanel(platform::Scene& scene);
// A full-screen shade with a centred card: the body of a pop-up or a panel.
platform::GameObject* MakeDialog(platform::Scene& scene, const std::string& name,
                                 platform::GameObject* canvas, platform::Vec2 cardSize,
                                 platform::GameObject** card);

}  // namespace scenes::front
