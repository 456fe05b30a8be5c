/*
 * Gives the menu's click if a menu is set, triggers the fade, and loads the scene once
 * kFadeSeconds have passed.
 */
#include "frontend/story_link.h"

#include "frontend/click_feedback.h"
#include "frontend/main_menu_manager.h"
#include "platform/engine.h"

namespace frontend {

void StoryLink::Open() {
  if (menu) menu->Click();
  if (FadePanel) FadePanel->SetTrigger("go");
  StartCoroutine(go());
}

platform::Sequence StoryLink::go() {
  co_await platform::WaitForSeconds(kFadeSeconds);
  engine().scenes().LoadScene(sceneIndex);
}

}  // namespace frontend
