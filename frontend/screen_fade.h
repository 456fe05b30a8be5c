#pragma once
// The full-screen black veil of a front-end screen. It lifts when the screen opens and, on the
// animator's trigger "go", darkens fully over the time the screen waits before the next scene
// loads, so the cut happens in the dark.
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace frontend {

class ScreenFade : public platform::Behaviour<ScreenFade> {
 public:
  platform::Animator* animator = nullptr;
  platform::Image* image = nullptr;
  float fadeInSeconds = 0.3f;
  float fadeOutSeconds = 0.5f;

  void Awake() override;
  void Update() override;

 private:
  void SetAlpha(float a);
  float alpha_ = 1.0f;
  bool fadingOut_ = false;
};

// A notice that shows for a few seconds each time its animator's trigger "go" fires.
class NoticeFlash : public platform::Behaviour<NoticeFlash> {
 public:
  platform::Animator* animator = nullptr;
  platform::GameObject* notice = nullptr;
  float seconds = 2.5f;

  void Update() override;

 private:
  float left_ = 0.0f;
};

}  // namespace frontend
