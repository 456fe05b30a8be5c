/*
 * Turns nearness to the player into a chase, one catch and a lost life. Update steers the agent
 * and calls GameOver, which makes its immediate changes and starts coroutines that run side by
 * side, each timed from the catch. The longest wait, in Gameover, ends in LoseLife, which reloads
 * the level or shows the end panel. The two chasers share state through the flags their rules
 * point to: if the other flag is already set, a catch takes no life.
 */
#include "game/chasers/chaser.h"

#include <string>

#include "game/chasers/dozara.h"
#include "game/chasers/game_over_transition.h"
#include "game/chasers/look_at_target.h"
#include "game/chasers/ragdoll_activator.h"
#include "game/chasers/vudi.h"
#include "game/interaction/inventory_manager.h"
#include "game/level/timer.h"
#include "game/state/save_keys.h"
#include "kit/camera_controller.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav.h"
#include "platform/scene.h"

namespace game {

namespace {
// Above this agent speed the body walks; at or below it, it idles.
constexpr float kWalkingSpeed = 1.0f;
constexpr float kWalkAnimation = 0.2f;
constexpr float kIdleAnimation = 0.0f;
// Built once: the per-frame rule passes these every frame and must not allocate.
const std::string kSpeed = "Speed";
const std::string kAttack = "attack";

// The catch's waits, seconds of game time after the catch.
constexpr float kAttackDelay = 0.5f;
// Comes 0.4 s after the attack trigger, so the player drops once the swing has begun.
constexpr float kRagdollDelay = 0.9f;
constexpr float kSinkDelay = 1.0f;
constexpr float kLifeDelay = 5.5f;

// Passes a null object through as null, so callers need a single test for an unassigned object and
// a missing component.
template <class T>
T* On(platform::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

template <class Self>
void Chaser<Self>::Awake() {
  // Overrides any agent assigned earlier. Without one on this object Mob is null and Update
  // returns at once, so there is neither chase nor catch.
  Mob = this->gameObject()->template GetComponent<platform::NavMeshAgent>();
  if (!Mob) return;
  if (Self::kRules.speedFromBotSpeed) Mob->speed = this->engine().prefs().GetFloat(keys::BotSpeed);
  // Copied once, so a later change to the agent's stopping distance does not move the catch
  // distance.
  StoppingDistance = Mob->stoppingDistance;
}

template <class Self>
float Chaser<Self>::CatchDistance() const {
  // Zero counts as a fixed distance; only a negative value selects the agent's own.
  return Self::kRules.fixedCatchDistance < 0 ? StoppingDistance : Self::kRules.fixedCatchDistance;
}

template <class Self>
void Chaser<Self>::Update() {
  if (!Player || !Mob) return;
  platform::Vec3 target = Player->transform()->position();
  float d = platform::Distance(this->transform()->position(), target);
  // Outside the radius no new destination is given and the agent is not stopped, so the last one
  // set still stands.
  if (d < MobDistanceRun) Mob->SetDestination(target);
  // i_cpt lets one catch through. Without it GameOver would start fresh coroutines on every frame
  // the player stays in reach.
  if (d <= CatchDistance() && i_cpt == 0) {
    if (Self::kRules.catchLine) this->engine().log().Write(Self::kRules.catchLine);
    GameOver();
    ++i_cpt;
  }
  if (model)
    model->SetFloat(kSpeed,
                    Mob->velocity().Magnitude() > kWalkingSpeed ? kWalkAnimation : kIdleAnimation);
}

template <class Self>
void Chaser<Self>::GameOver() {
  const ChaserRules& rules = Self::kRules;
  // Tests the other flag only; repeats of this chaser's own catch are held off by i_cpt in Update.
  if (!*rules.otherFlag) {
    auto* transition = On<GameOverTransition>(CameraController);
    // The end point is set before gameover is raised further down, so it is in place when the
    // flight is switched on.
    if (rules.fliesToOwnCamera && transition)
      transition->other_camera = static_cast<Self*>(this)->OwnCatchCamera();
    *rules.ownFlag = true;
    if (inventory) inventory->DropEverything();
    this->engine().haptics().Play(platform::HapticType::Warning);
    if (auto* walker = On<kit::WalkerController>(Player)) {
      walker->movementSpeed = 0;
      walker->jumpSpeed = 0;
    }
    if (_Canvas) _Canvas->SetActive(false);
    // Sinking replaces the camera flight, so gameover stays unset on this path. A first-person
    // catch without sinking takes the flight but skips the ragdoll, which is for third person
    // only.
    if (FirstPerson && rules.sinksInFirstPerson) {
      if (auto* controller = On<kit::CameraController>(CameraController))
        controller->SetEnabled(false);
      if (auto* look = On<LookAtTarget>(CameraController)) look->ok = true;
      this->StartCoroutine(GoDown());
    } else {
      if (transition) transition->gameover = true;
      if (!FirstPerson) this->StartCoroutine(Ragdoll());
    }
    if (auto* music = this->gameObject()->template GetComponent<platform::AudioSource>())
      music->Stop();
    if (auto* other = static_cast<Self*>(this)->OtherMusic()) other->Stop();
    if (_BloodCanvas) _BloodCanvas->SetActive(true);
    if (jumpscare) jumpscare->Play();
    this->StartCoroutine(Gameover());
  }
  if (Mob) Mob->isStopped = true;
  this->StartCoroutine(AnimateModel());
}

template <class Self>
platform::Sequence Chaser<Self>::AnimateModel() {
  co_await platform::WaitForSeconds(kAttackDelay);
  if (model) model->SetTrigger(kAttack);
}

template <class Self>
platform::Sequence Chaser<Self>::Ragdoll() {
  co_await platform::WaitForSeconds(kRagdollDelay);
  if (auto* ragdoll = On<RagdollActivator>(Player)) ragdoll->ActivateRagdoll();
  this->engine().haptics().Play(platform::HapticType::Warning);
}

template <class Self>
platform::Sequence Chaser<Self>::GoDown() {
  co_await platform::WaitForSeconds(kSinkDelay);
  if (auto* look = On<LookAtTarget>(CameraController)) look->ok2 = true;
}

template <class Self>
platform::Sequence Chaser<Self>::Gameover() {
  // The countdown stops at the catch itself, not when the life is taken.
  if (timer) timer->timerIsRunning = false;
  co_await platform::WaitForSeconds(kLifeDelay);
  LoseLife();
}

template <class Self>
void Chaser<Self>::LoseLife() {
  platform::Engine& engine = this->engine();
  platform::PrefStore& prefs = engine.prefs();
  // A stored 3 becomes 2 and the level reloads; a stored 1 becomes 0 and the game ends. A missing
  // key reads as 0, gives -1 and ends it too.
  int n = prefs.GetInt(keys::Lifes) - 1;
  prefs.SetInt(keys::Lifes, n);
  // Saved before the load, so the reloaded level finds the new count.
  prefs.Save();
  if (n > 0) {
    engine.scenes().LoadScene(engine.scenes().activeScene()->buildIndex());
  } else {
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BlackPanel) BlackPanel->SetActive(false);
    // The wipe takes every key, StartedGame included, so the main menu next shows its disabled
    // continue button.
    prefs.DeleteAll();
    prefs.Save();
  }
  // Reached on both outcomes, and through the local engine reference, so it does not go through
  // this object after a scene load.
  engine.adverts().ShowInterstitial();
}

// The template bodies are in this source file, so each chaser type has to be instantiated here; a
// new one without its line would fail to link.
template class Chaser<Dozara>;
template class Chaser<Vudi>;

}  // namespace game
