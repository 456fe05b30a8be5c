#pragma once
// The chasers' shared behaviour. Dozara and Vudi are one family: the same fields, the same
// per-frame chase and catch rule, the same catch and the same four timed sequences. Where they
// differ, each states it in its own row of ChaserRules (and names the one field only it has);
// nothing else in here knows which of the two it is.
//
// Every frame: one straight-line distance to the player; strictly inside the chase radius the
// agent is sent to the player; at or inside the catch distance the catch starts, once per scene;
// the body walks while the agent moves faster than one unit per second.
//
// The catch (GameOver) has a guarded part, run only while the other chaser's game-over flag is
// still false (the timer's run-out and the escape set both), and an unguarded part: the chaser
// stops and attacks half a second later whatever happened before.
#include "platform/component.h"
#include "platform/sequence.h"

namespace platform {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace platform

namespace game {

class InventoryManager;
class Timer;

struct ChaserRules {
  bool speedFromBotSpeed;    // agent speed from "BotSpeed" at creation, else the scene's own
  float defaultChaseRadius;  // MobDistanceRun before the scene sets it
  float fixedCatchDistance;  // the catch distance; below zero: the agent's stopping distance
  const char* catchLine;     // logged right before the catch, or none
  bool* ownFlag;             // the game-over flag this chaser's catch sets
  bool* otherFlag;           // the one that, once set, keeps its catch to stop-and-attack
  bool sinksInFirstPerson;   // first-person catch: sink and stare (else the camera flies)
  bool fliesToOwnCamera;     // the camera's flight ends at this chaser's own catch view
};

template <class Self>
class Chaser : public platform::Behaviour<Self> {
 public:
  bool FirstPerson = false;
  platform::NavMeshAgent* Mob = nullptr;
  platform::GameObject* Player = nullptr;
  platform::AudioSource* jumpscare = nullptr;
  float MobDistanceRun = Self::kRules.defaultChaseRadius;
  platform::GameObject* _Canvas = nullptr;
  platform::GameObject* _BloodCanvas = nullptr;
  platform::GameObject* CameraController = nullptr;
  InventoryManager* inventory = nullptr;
  platform::GameObject* GameOverPanel = nullptr;
  platform::GameObject* BlackPanel = nullptr;
  platform::Animator* model = nullptr;
  Timer* timer = nullptr;

  void Awake() override;
  void Update() override;

  void GameOver();
  platform::Sequence GoDown();
  platform::Sequence Ragdoll();
  platform::Sequence AnimateModel();
  platform::Sequence Gameover();

 private:
  float CatchDistance() const;
  void LoseLife();

  float StoppingDistance = 0.0f;
  int i_cpt = 0;
};

}  // namespace game
