#include "game/interaction/item_copy.h"

#include "platform/scene.h"

namespace game {

platform::GameObject* PlaceItemCopy(const platform::GameObject& templ, platform::Vec3 at) {
  platform::GameObject* copy =
      templ.scene()->Instantiate(templ, at, platform::Quat::Identity(), nullptr);
  // Told apart from the template it came from, which keeps its own name.
  copy->name = templ.name + "(Clone)";
  copy->SetActive(true);
  return copy;
}

}  // namespace game
