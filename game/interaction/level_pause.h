#pragma once
// What a door or a fixture asks of the level when its step ends in a breather: pause the level
// as the pause button does (the pause panel, the advert, the sound held, time stopped). The
// level manager (Gmanager, in game/level) is the one that answers. The doors and the inventory
// know it only through this, so the level's rules build on them and never the other way round.
namespace game {

class LevelPause {
 public:
  virtual ~LevelPause() = default;
  virtual void PauseGame() = 0;
};

}  // namespace game
