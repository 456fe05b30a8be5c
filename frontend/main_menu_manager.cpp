/*
 * Runs the main menu's actions. Start chooses which form of the continue button is shown, from
 * whether StartedGame is stored. The two ways into play share one path: trigger the fade, then let
 * a coroutine wait kFadeSeconds and load a scene. The preference store is what carries state
 * across that change of scene.
 */
#include "frontend/main_menu_manager.h"

#include <string>

#include "build_settings.h"
#include "frontend/scene_indices.h"
#include "game/state/save_keys.h"
#include "platform/engine.h"

namespace frontend {

namespace {

// A missing animator is skipped, so the scene change that follows still happens, only without the
// fade.
void Fire(platform::Animator* animator) {
  if (animator) animator->SetTrigger("go");
}

}  // namespace

void MainMenuManager::Start() {
  // Decided once: the button does not change while the menu is open.
  const bool saved = engine().prefs().HasKey(game::keys::StartedGame);
  SetActive(_ContinueButton, saved);
  SetActive(_ContinueButton_Disabled, !saved);
}

void MainMenuManager::NewGame() {
  Click();
  platform::PrefStore& prefs = engine().prefs();
  // DeleteAll takes StartedGame with it, so Start shows the disabled continue button until that
  // key is stored again.
  prefs.DeleteAll();
  prefs.Save();
  Fire(FadePanel);
  StartCoroutine(settings());
}

void MainMenuManager::Continue() {
  engine().adverts().ShowInterstitial();
  Click();
  Fire(FadePanel);
  engine().prefs().Save();
  StartCoroutine(go());
}

platform::Sequence MainMenuManager::settings() {
  co_await platform::WaitForSeconds(kFadeSeconds);
  engine().scenes().LoadScene(kCameraModeScreen);
}

platform::Sequence MainMenuManager::go() {
  co_await platform::WaitForSeconds(kFadeSeconds);
  // A stored 1 loads scene 5 and a stored 3 loads scene 4.
  const int camera = engine().prefs().GetInt(game::keys::CameraType);
  if (camera == kFirstPersonCamera) engine().scenes().LoadScene(kFirstPersonLevel);
  // A separate test, not an else: only the two known modes load anything.
  if (camera == kThirdPersonCamera) engine().scenes().LoadScene(kThirdPersonLevel);
}

void MainMenuManager::ShowMoreGamesPanel() {
  Click();
  SetActive(MoreGamesPanel, true);
}

void MainMenuManager::CloseMoreGamesPanel() {
  Click();
  SetActive(MoreGamesPanel, false);
}

void MainMenuManager::ShowAboutPanel() {
  Click();
  SetActive(AboutPanel, true);
}

void MainMenuManager::CloseAboutPanel() {
  Click();
  SetActive(AboutPanel, false);
}

void MainMenuManager::PP() {
  Click();
  engine().system().OpenURL(build_settings::kWebPage);
}

void MainMenuManager::RateUs() {
  Click();
  engine().system().OpenURL(std::string("market://details?id=") + build_settings::kStorePackage);
}

void MainMenuManager::ShowError() {
  Fire(Error);
}

void MainMenuManager::Click() {
  ClickFeedback(engine(), clic, clics);
}

}  // namespace frontend
