#pragma once
// A hint bubble over a fixture: it shows while the player stands in the zone around it and
// keeps turning to face him, about the vertical axis only so that it never tilts.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace game {

class PlankBubble : public platform::Behaviour<PlankBubble> {
 public:
  platform::Transform* tumbo = nullptr;
  platform::GameObject* child = nullptr;

  void Update() override;
  void OnTriggerStay(platform::GameObject& other) override;
  void OnTriggerExit(platform::GameObject& other) override;

 private:
  // Where a hidden bubble would have turned to last: it turns there once it shows, if the
  // player then stands where there is no direction to face.
  bool turnPending_ = false;
  platform::Vec3 pendingTarget_;
};

}  // namespace game
