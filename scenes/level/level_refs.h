#pragma once
// What the level builder made, for the builders that extend the level in their own files (the
// fixtures and their prompt bindings, the chasers): the key objects and components it made,
// handed on directly. Everything else they find by name through their Wiring.
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace game {
class DesktopControls;
class Gmanager;
class InventoryManager;
class Player;
class Timer;
}  // namespace game

namespace scenes::level {

struct LevelRefs {
  bool firstPerson = false;

  game::InventoryManager* inventory = nullptr;  // on "InventoryManager"
  game::Player* focus = nullptr;                // the focus ray, on the player
  game::Gmanager* gmanager = nullptr;           // on "Gmanager"
  game::Timer* timer = nullptr;                 // on "Timer"

  platform::GameObject* player = nullptr;     // the player's root, tagged "Player"
  platform::Transform* avatar = nullptr;      // Tumbo (first person: the player): the drop point
  platform::Transform* hand = nullptr;        // the in-hand objects hang here
  platform::GameObject* cameraRig = nullptr;  // carries the camera controller
  platform::Camera* camera = nullptr;         // tagged "MainCamera"

  // "_Canvas": joystick, look area, buttons, and the play screen inside it; what a catch and the
  // escape hide.
  platform::GameObject* controlsCanvas = nullptr;
  game::DesktopControls* desktopControls = nullptr;  // keys and pad, on the same controls
  platform::GameObject* canvas = nullptr;            // the play screen (prompts, icons, texts)
  platform::GameObject* panelCanvas = nullptr;       // pause, time-over and game-over panels
  // Over the world and under every control and panel: the dim veil of the night.
  platform::GameObject* veilCanvas = nullptr;
  platform::GameObject* pausePanel = nullptr;
  platform::GameObject* timeGameOverPanel = nullptr;
  platform::GameObject* gameOverPanel = nullptr;

  platform::GameObject* dozara = nullptr;  // "Dozara", inactive until it arrives
  platform::GameObject* vudi = nullptr;    // "Vudi"
};

}  // namespace scenes::level
