/*
 * Runs the level from its first frame to its run-out. Start applies the stored settings and
 * launches SpawnDozara, a coroutine that runs beside Update, which ends the level once when the
 * countdown reaches zero. Two static flags in InventoryManager tie these together: the run-out
 * sets them, the spawn checks one after each wait, and Playing reads both. Pause and Resume are
 * opposites over sound, camera control, panel and time scale.
 */
#include "game/level/gmanager.h"

#include <cstdio>
#include <string>

#include "game/interaction/inventory_manager.h"
#include "game/level/movement_hold.h"
#include "game/level/timer.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace game {

namespace {

void Silence(platform::GameObject* chaser) {
  if (!chaser) return;
  for (auto* source : chaser->GetComponents<platform::AudioSource>()) source->SetEnabled(false);
}

}  // namespace

void Gmanager::Start() {
  platform::Engine& e = engine();
  platform::PrefStore& prefs = e.prefs();

  // The menu music survives scene loads; the level has its own sounds.
  if (platform::GameObject* music = e.scenes().Find("Bg_Music")) {
    Bg_Music = music->GetComponent<platform::AudioSource>();
    if (Bg_Music && Bg_Music->isPlaying()) Bg_Music->Stop();
  }

  prefs.SetInt(keys::StartedGame, 1);
  prefs.Save();

  timer_on = prefs.GetInt(keys::Timer) != 0;
  if (timer) timer->gameObject()->SetActive(timer_on);

  StartCoroutine(SpawnDozara());

  // Tests for the key, not its value: a stored 0 stays 0, and only a store without the key gets
  // five lives.
  if (!prefs.HasKey(keys::Lifes)) {
    prefs.SetInt(keys::Lifes, 5);
    prefs.Save();
  }
  if (Lifes_Text) {
    // Formatted into a buffer: GCC 12 at -O3 warns falsely on "x" + std::to_string(n).
    char shown[16];
    int length = std::snprintf(shown, sizeof shown, "x%d", prefs.GetInt(keys::Lifes));
    Lifes_Text->text.assign(shown, length > 0 ? static_cast<size_t>(length) : 0);
  }
}

platform::Sequence Gmanager::SpawnDozara() {
  co_await platform::WaitForSeconds(30);
  // Read afresh after each wait, since the level can end during it and the chaser must not appear
  // afterwards.
  if (!InventoryManager::gameover_dozara) {
    SetActive(_Dozara, true);
    SetActive(Dozara_UI_text, true);
  }
  co_await platform::WaitForSeconds(4);
  if (!InventoryManager::gameover_dozara) SetActive(Dozara_UI_text, false);
}

void Gmanager::Update() {
  // The countdown may step just below zero, hence no test for equality. Once a is 1, later frames
  // return here, so the panel and advert come up once.
  if (!timer || timer->timeRemaining > 0 || a != 0 || !timer_on) return;
  SetActive(TimeGameOverPanel, true);
  InventoryManager::gameover_dozara = true;
  InventoryManager::gameover_vudi = true;
  FreezeWalker(Player);
  Silence(_Dozara);
  Silence(_Vudi);
  engine().adverts().ShowInterstitial();
  ++a;
}

void Gmanager::PauseGame() {
  engine().adverts().ShowInterstitial();
  Click();
  Pause();
}

void Gmanager::Pause() {
  platform::Engine& e = engine();
  e.audio().SetPaused(true);
  SetCameraControl(CameraController, false);
  SetActive(PausePanel, true);
  e.time().timeScale = 0;
}

bool Gmanager::Playing() const {
  // A catch, the run-out and the escape all set the two flags before anything else.
  if (InventoryManager::gameover_dozara || InventoryManager::gameover_vudi) return false;
  auto shown = [](const platform::GameObject* g) { return g && g->activeSelf(); };
  return !shown(PausePanel) && !shown(TimeGameOverPanel);
}

void Gmanager::OnApplicationPause(bool paused) {
  if (paused && Playing()) Pause();
}

void Gmanager::Resume() {
  platform::Engine& e = engine();
  e.audio().SetPaused(false);
  Click();
  SetCameraControl(CameraController, true);
  e.time().timeScale = 1;
  SetActive(PausePanel, false);
}

void Gmanager::MainMenu() {
  platform::Engine& e = engine();
  if (timer) timer->timerIsRunning = false;
  e.adverts().ShowInterstitial();
  // Sound and time scale belong to the engine, not the scene; left as Pause set them, they would
  // carry into the menu.
  e.audio().SetPaused(false);
  Click();
  e.time().timeScale = 1;
  // The saved game stays as it is: Continue rebuilds the level from it.
  e.scenes().LoadScene(0);
}

// Unlike MainMenu this wipes the store, so the next Start finds no lives and hands out five again.
void Gmanager::GameOverMainMenu() {
  platform::Engine& e = engine();
  e.prefs().DeleteAll();
  e.prefs().Save();
  Click();
  e.scenes().LoadScene(0);
}

void Gmanager::Click() {
  engine().haptics().Play(platform::HapticType::Selection);
  if (clic) clic->Play();
}

}  // namespace game
