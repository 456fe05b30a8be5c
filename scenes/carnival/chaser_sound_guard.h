#pragma once
// A chaser's footsteps and breathing live on child objects, apart from its chase music (the
// sound the rules find on the chaser's own object). The rules silence the music on a catch and
// on the countdown's run-out; this guard silences the footsteps and the breathing on the same
// events, which both raise the game-over flags.
#include <vector>

#include "platform/component.h"

namespace platform {
class AudioSource;
}

namespace scenes::carnival {

class ChaserSoundGuard : public platform::Behaviour<ChaserSoundGuard> {
 public:
  std::vector<platform::AudioSource*> sources;
  void Update() override;
};

}  // namespace scenes::carnival
