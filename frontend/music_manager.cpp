#include "frontend/music_manager.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace frontend {

void MusicManager::Awake() {
  platform::GameObject* self = gameObject();
  const bool newcomer = static_cast<bool>(_instance);
  // Switched off before anything else: its source would otherwise start the tune a second time
  // for the frame it still lives (moving an object between scenes wakes what is active on it).
  if (newcomer) self->SetActive(false);
  if (!newcomer) _instance = this;
  engine().scenes().DontDestroyOnLoad(self);
  if (newcomer) self->scene()->Destroy(self);
}

}  // namespace frontend
