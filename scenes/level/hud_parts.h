#pragma once
// The level's own widgets over the world: the prompts' pills and the plates behind words, drawn
// from the level's generated pictures (see hud_art.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "scenes/level/hud_art.h"
#include "scenes/ui_parts.h"

namespace platform {
class Scene;
}

namespace scenes::level {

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
