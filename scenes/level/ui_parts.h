#pragma once
// The widgets of the level's screens, placed by the layout's UI spots, in the menu screens'
// family: their night-fair palette, their type, their square-cornered buttons and cards; the
// controls over the world are round and the prompts pills, drawn from the level's generated
// pictures (see hud_art.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "scenes/front/front_ui.h"
#include "scenes/level/hud_art.h"
#include "scenes/level/level_layout.h"

namespace platform {
class Scene;
}

namespace scenes::level {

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
// A pill with a pictogram at its left end and a word beside it: the prompts.
platform::Button* MakePill(platform::Scene& scene, const std::string& name,
                           platform::GameObject* parent, UiSpot spot, const Style& style,
                           art::Glyph glyph, const std::string& word,
                           std::function<void()> onClick = {});
// A dark rounded plate behind a text drawn over the world, on the text's own object (so it is
// drawn just under the words and shows and hides with them); it fades out while the text is
// empty.
void GiveBackdrop(platform::Text* text);

// Shows the plate behind a text only while there are words to read.
class TextBackdrop : public platform::Behaviour<TextBackdrop> {
 public:
  void LateUpdate() override;
};

// Stacks the prompts shown at once from the first slot up, so two never lie on one another; one
// alone always sits in the first slot, under the right thumb.
class PromptColumn : public platform::Behaviour<PromptColumn> {
 public:
  std::vector<platform::GameObject*> Prompts;
  platform::Vec2 firstSlot;  // anchored position of the lowest slot
  platform::Vec2 step;       // from one slot to the next
  void Update() override { Arrange(); }
  void LateUpdate() override { Arrange(); }

 private:
  void Arrange();
};

}  // namespace scenes::level
