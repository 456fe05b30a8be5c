#pragma once
// The level manager: prepares the run when the level starts (menu music off, the level marked as
// entered, countdown on or off, lives, the first chaser's arrival), watches for the countdown's
// run-out, and owns pause, resume and the ways back to the main menu.
#include "game/interaction/level_pause.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace game {

class Timer;

class Gmanager : public platform::Behaviour<Gmanager>, public LevelPause {
 public:
  platform::GameObject* PausePanel = nullptr;
  platform::GameObject* CameraController = nullptr;
  platform::GameObject* Player = nullptr;
  platform::AudioSource* clic = nullptr;
  platform::GameObject* _Dozara = nullptr;
  platform::GameObject* _Vudi = nullptr;
  platform::GameObject* Dozara_UI_text = nullptr;
  platform::GameObject* TimeGameOverPanel = nullptr;
  platform::Text* Lifes_Text = nullptr;
  Timer* timer = nullptr;

  void Start() override;
  void Update() override;
  // The app leaving the foreground while the player is playing pauses the game as the pause
  // button would, with no advert and no click; in any other state (a catch under way, the
  // run-out, the escape, a panel already shown) only the sound holds, which the engine does.
  // Coming back changes nothing here: the player resumes with Resume.
  void OnApplicationPause(bool paused) override;

  void PauseGame() override;
  void Resume();
  void MainMenu();
  void GameOverMainMenu();
  void Click();
  platform::Sequence SpawnDozara();

 private:
  // The pause itself, shared by the pause button and the app leaving the foreground.
  void Pause();
  // The player is playing: no catch under way, no end of the level, no panel shown.
  bool Playing() const;

  bool timer_on = false;
  int a = 0;
  // The menu music lives in the scene that survives loads, not in the level.
  platform::Handle<platform::AudioSource> Bg_Music;
};

}  // namespace game
