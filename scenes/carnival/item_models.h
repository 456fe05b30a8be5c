#pragma once
// What the player carries, modelled so its shape says what it is: a key with its colour's fob,
// a plank, a wrench, a water gun, the code note, the striker's mallet and the hammer. Each model
// keeps the item's own renderer (its material is the item's colour) and adds the parts of other
// colours as children, so a pick, a drop or a copy of the item takes them along.
#include <memory>

#include "game/state/item_catalogue.h"
#include "platform/render.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::carnival {

// The item's main mesh, laid out in the box the block-out gave it: `size` wide (x), high (y)
// and long (z), its base on y = 0 and its middle at x = z = 0.
std::shared_ptr<const platform::Mesh> ItemMesh(game::ItemKind kind, platform::Vec3 size);

// Gives `item` (an item, its template, its in-hand model, or a stand-in like the fake hammer)
// its model: the mesh of its own renderer and the children of other colours. `base` is where the
// item's base sits in the object's own space (the pivot of a floor item is at its base; a held
// item hangs from its middle). A held key's fob is small: it hangs right in front of the eye.
void DressItem(platform::Scene& scene, platform::GameObject& item, game::ItemKind kind,
               platform::Vec3 size, platform::Vec3 base, int layer, bool held = false);

// Stretches the dressed model of `item` (its own mesh and its parts of other colours) to fill
// the box collider the focus ray hits, so what the player sees is what the aim takes: no part
// sticks out where the ray finds nothing, and no corner of the collider is left bare.
void FitItemToCollider(platform::GameObject& item);

}  // namespace scenes::carnival
