#pragma once
// The main menu: new game (wipe and walk the set-up screens), continue (straight into the level
// of the stored camera mode), the More Games and About panels, the external page, rating.
#include "frontend/click_feedback.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace frontend {

class MainMenuManager : public platform::Behaviour<MainMenuManager> {
 public:
  platform::GameObject* MoreGamesPanel = nullptr;
  platform::GameObject* AboutPanel = nullptr;
  platform::AudioSource* clic = nullptr;
  ClipList clics;
  platform::GameObject* _ContinueButton = nullptr;
  platform::GameObject* _ContinueButton_Disabled = nullptr;
  platform::Animator* FadePanel = nullptr;
  platform::Animator* Error = nullptr;

  void Start() override;

  void NewGame();
  void Continue();
  void ShowMoreGamesPanel();
  void CloseMoreGamesPanel();
  void ShowAboutPanel();
  void CloseAboutPanel();
  void PP();
  void RateUs();
  void ShowError();
  void Click();

 private:
  platform::Sequence settings();
  platform::Sequence go();
};

}  // namespace frontend
