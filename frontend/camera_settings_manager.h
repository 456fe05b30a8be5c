#pragma once
// The camera-mode screen of a new game: first or third person, stored at once.
#include "frontend/click_feedback.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace frontend {

class CameraSettingsManager : public platform::Behaviour<CameraSettingsManager> {
 public:
  platform::GameObject* FP_Mark = nullptr;
  platform::GameObject* TP_Mark = nullptr;
  platform::AudioSource* clic = nullptr;
  ClipList clics;
  platform::Animator* FadePanel = nullptr;

  void Start() override;

  void FirstPerson();
  void ThirdPerson();
  void Home();
  void Next();
  void Click();

 private:
  platform::Sequence go(int i);
};

}  // namespace frontend
