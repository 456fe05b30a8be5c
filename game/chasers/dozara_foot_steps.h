#pragma once
// Footfalls of a chaser's walk: the walk animation calls anim_footsteps on each footfall, which
// replays the step sound of the body's own audio source from its start.
#include "platform/component.h"

namespace game {

class DozaraFootSteps : public platform::Behaviour<DozaraFootSteps> {
 public:
  void anim_footsteps();
};

}  // namespace game
