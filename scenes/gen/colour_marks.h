#pragma once
// The colour of every key, padlock and door also comes as a shape, so a player who cannot tell
// the colours apart still matches a key to its padlock and its door: a cream symbol on a dark
// plate, the same symbol on every thing of one colour, and no two colours alike.
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace scenes::carnival {

enum class Mark { Circle, Triangle, Square, Star, Diamond, Cross };

struct ColourMark {
  const char* colour;  // "Green", "Red", ... as the level's object names spell it
  Mark mark;
};

// Green circle, red triangle, blue square, orange star, white diamond, yellow cross.
const ColourMark& MarkOf(const std::string& colour);
// "Circle", "Triangle", ...; the symbol objects are named "Symbol_" followed by it.
const char* MarkName(Mark mark);
std::string SymbolObjectName(Mark mark);
// The symbol's outline, `size` across, centred on the origin, corners running counter-clockwise:
// what the plates extrude, and what the inventory's key pictures draw.
std::vector<platform::Vec2> MarkOutline(Mark mark, float size);

// A square plate `size` across, facing -z from z = 0 towards the viewer, the symbol standing
// proud of it. With `twoSided` the plate carries the symbol on +z as well.
std::shared_ptr<const platform::Mesh> SymbolPlate(Mark mark, float size, bool twoSided = false);
// A cube `size` across with the symbol on its four sides and its top: a key's fob, readable from
// wherever the player comes.
std::shared_ptr<const platform::Mesh> SymbolFob(Mark mark, float size);
// The material every symbol shares: it glows a little, so a symbol reads in the dark.
std::shared_ptr<const platform::Material> SymbolMaterial();

}  // namespace scenes::carnival
