/*
 * Keeps the choices of the settings screen in the preference store. Awake writes the defaults,
 * then the slider and the two timer methods overwrite them and save at once, so Back and Next have
 * nothing left to store. Those two differ only in the scene index they hand to go.
 */
#include "frontend/settings_manager.h"

#include <cstdio>

#include "frontend/scene_indices.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"

namespace frontend {

void SettingsManager::Awake() {
  // Every visit starts from the defaults, whatever an earlier visit chose; the slider and the
  // labels are laid out to match.
  platform::PrefStore& prefs = engine().prefs();
  prefs.SetInt(game::keys::Timer, 1);
  prefs.SetFloat(game::keys::BotSpeed, 3.0f);
  prefs.Save();
}

void SettingsManager::SetSpeed() {
  if (!SpeedSlider) return;
  const float value = SpeedSlider->value();
  if (Speed_Txt) {
    char shown[32];
    const int length = std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(value));
    Speed_Txt->text.assign(shown, length > 0 ? static_cast<size_t>(length) : 0);
  }
  platform::PrefStore& prefs = engine().prefs();
  prefs.SetFloat(game::keys::BotSpeed, value);
  prefs.Save();
}

void SettingsManager::Timer_On() {
  SetActive(Txt_OFF, false);
  SetActive(Txt_ON, true);
  platform::PrefStore& prefs = engine().prefs();
  prefs.SetInt(game::keys::Timer, 1);
  prefs.Save();
}

void SettingsManager::Timer_Off() {
  SetActive(Txt_OFF, true);
  SetActive(Txt_ON, false);
  platform::PrefStore& prefs = engine().prefs();
  prefs.SetInt(game::keys::Timer, 0);
  prefs.Save();
}

void SettingsManager::Back() {
  Click();
  StartCoroutine(go(kCameraModeScreen));
}

void SettingsManager::Next() {
  Click();
  StartCoroutine(go(kColourScreen));
}

void SettingsManager::Click() {
  ClickFeedback(engine(), clic, clics);
}

platform::Sequence SettingsManager::go(int i) {
  // Without a fade panel the wait and the load still run.
  if (FadePanel) FadePanel->SetTrigger("go");
  co_await platform::WaitForSeconds(kFadeSeconds);
  engine().scenes().LoadScene(i);
}

}  // namespace frontend
