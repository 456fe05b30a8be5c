#pragma once
// The glint of a thing to find: every few seconds a small star of light flares above the item
// and fades, bright enough to catch the eye across a room in the dark, and gone in between (its
// material is fully transparent then, so it costs no draw). It lives on a child of the item, so
// a pick, a drop or a copy of the item takes it along.
#include <memory>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
struct Material;
class Scene;
}  // namespace platform

namespace scenes::carnival {

class ItemGlint : public platform::Behaviour<ItemGlint> {
 public:
  platform::Color color{1, 0.95f, 0.8f};  // the star's light at its brightest
  float period = 3.2f;                    // seconds from one glint to the next
  float flashSeconds = 0.5f;              // how long one glint lasts
  float offset = 0;                       // where in the period this item's glint falls, 0..1
  float brightest = 3.0f;                 // emission at the peak, times the colour

  void Start() override;
  void Update() override;

  // How bright the glint is now, 0..1.
  float brightness() const { return brightness_; }
  // The emission the star shows now.
  platform::Color emission() const;

 private:
  void Apply();

  std::shared_ptr<platform::Material> material_;
  platform::Vec3 scale_ = platform::Vec3::One();
  float brightness_ = 0;
  // The turn Apply last worked out, and for which brightness.
  bool turnKnown_ = false;
  float turnBrightness_ = 0;
  platform::Quat turn_;
};

// A glint for `item`, `height` above its pivot.
ItemGlint* AddGlint(platform::Scene& scene, platform::GameObject& item, float height, float offset,
                    int layer);

}  // namespace scenes::carnival
