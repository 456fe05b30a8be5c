#pragma once
// The pictures of the level's interface, drawn once at start-up into small textures: the round
// faces of the controls, the pills of the prompts and panels, the pictograms on them, and each
// item's own picture for the inventory. Shapes are white where they take the image's colour
// (the renderer multiplies a sprite by it), so one texture serves every tint.
#include <memory>

#include "game/state/item_catalogue.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace scenes::level::art {

using SpritePtr = std::shared_ptr<const platform::Sprite>;

// A filled white disc.
SpritePtr Disc();
// A white ring `thickness` of the radius wide, over a faint fill (an eighth of the ring's
// opacity): tinted, the whole button takes the tint, the ring plainly.
SpritePtr Ring(float thickness = 0.12f);
// A white rectangle whose corners are rounded by `radius` of its height (0.5: a pill), for a
// rect `aspect` times as wide as it is high, so the corners stay round when it is stretched.
SpritePtr Rounded(float aspect, float radius = 0.5f);

enum class Glyph { Jump, Crouch, Pause, Heart, Take, Use, Drop, Open };
// A white pictogram on a clear square.
SpritePtr Pictogram(Glyph glyph);

// The item's picture in its own colours on a dark rounded tile: a key in its colour carrying
// its colour's symbol on a fob, as the key in the world does; the tools in their materials.
SpritePtr ItemPicture(game::ItemKind kind);

// The texture's colour under a point of a rect it is stretched over (fractions of the rect
// from its bottom left), as the renderer samples it; white where there is no texture.
platform::Color Sample(const platform::Sprite* sprite, platform::Vec2 fraction);

}  // namespace scenes::level::art
