#pragma once
// The menu's background music object ("Bg_Music"): the first one created survives every scene
// load; a copy that comes with a later visit to the menu removes itself without a sound.
#include "platform/component.h"
#include "platform/handle.h"

namespace frontend {

class MusicManager : public platform::Behaviour<MusicManager> {
 public:
  // The surviving music object; empty at process start and once it is gone.
  static inline platform::Handle<MusicManager> _instance;

  // Must come before the object's audio source, so a newcomer is gone before the source wakes.
  void Awake() override;
};

}  // namespace frontend
