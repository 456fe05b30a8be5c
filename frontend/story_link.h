#pragma once
// The About panel's "Story" button: the intro, with the menu's click and fade.
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/sequence.h"

namespace frontend {

class MainMenuManager;

class StoryLink : public platform::Behaviour<StoryLink> {
 public:
  MainMenuManager* menu = nullptr;
  platform::Animator* FadePanel = nullptr;
  int sceneIndex = 6;

  void Open();

 private:
  platform::Sequence go();
};

}  // namespace frontend
