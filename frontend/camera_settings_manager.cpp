/*
 * Stores the camera choice the moment a button is tapped, so neither exit has anything left to
 * save; both exits fade out through the same coroutine before loading their scene.
 */
#include "frontend/camera_settings_manager.h"

#include "frontend/scene_indices.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"

namespace frontend {

namespace {

void StoreCamera(platform::PrefStore& prefs, int type) {
  prefs.SetInt(game::keys::CameraType, type);
  prefs.Save();
}

}  // namespace

// Only the stored value is reset here; the marks are switched by the two choice methods alone.
void CameraSettingsManager::Start() {
  // Every visit starts in first person, whatever an earlier visit chose; the marks are laid
  // out to match.
  StoreCamera(engine().prefs(), kFirstPersonCamera);
}

void CameraSettingsManager::FirstPerson() {
  Click();
  SetActive(FP_Mark, true);
  SetActive(TP_Mark, false);
  StoreCamera(engine().prefs(), kFirstPersonCamera);
}

void CameraSettingsManager::ThirdPerson() {
  Click();
  SetActive(FP_Mark, false);
  SetActive(TP_Mark, true);
  StoreCamera(engine().prefs(), kThirdPersonCamera);
}

void CameraSettingsManager::Home() {
  Click();
  StartCoroutine(go(kMainMenu));
}

void CameraSettingsManager::Next() {
  engine().adverts().ShowInterstitial();
  Click();
  StartCoroutine(go(kSettingsScreen));
}

void CameraSettingsManager::Click() {
  ClickFeedback(engine(), clic, clics);
}

// The load waits until the fade has run its length. Without a panel the wait still happens, so the
// click has time to sound.
platform::Sequence CameraSettingsManager::go(int i) {
  if (FadePanel) FadePanel->SetTrigger("go");
  co_await platform::WaitForSeconds(kFadeSeconds);
  engine().scenes().LoadScene(i);
}

}  // namespace frontend
