#pragma once
// The settings screen of a new game: the first chaser's speed and the countdown switch, each
// stored the moment it changes.
#include "frontend/click_feedback.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace frontend {

class SettingsManager : public platform::Behaviour<SettingsManager> {
 public:
  platform::Slider* SpeedSlider = nullptr;
  platform::Text* Speed_Txt = nullptr;
  platform::GameObject* Txt_ON = nullptr;
  platform::GameObject* Txt_OFF = nullptr;
  platform::AudioSource* clic = nullptr;
  ClipList clics;
  platform::Animator* FadePanel = nullptr;

  void Awake() override;

  void SetSpeed();
  void Timer_On();
  void Timer_Off();
  void Back();
  void Next();
  void Click();

 private:
  platform::Sequence go(int i);
};

}  // namespace frontend
