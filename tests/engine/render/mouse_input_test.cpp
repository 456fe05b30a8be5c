// The mouse plays the game on the desktop: SDL's button events become UI pointer -1, in the
// engine's pixels (origin bottom left).
#include <SDL.h>

#include "tests/engine/render/render_fixture.h"

namespace {

class MouseInputTest : public render_test::RenderTest {
 protected:
  void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

TEST_F(MouseInputTest, AClickOnAButtonPressesAndClicksItAsPointerMinusOne) {
  ASSERT_TRUE(Open());
  int downs = 0, clicks = 0;
  Boot([&](platform::Scene& s) {
    platform::GameObject* canvas = render_test::MakeCanvas(s);
    // Near the top of the screen, so a press read upside down would miss it.
    platform::GameObject* b = s.CreateGameObject("Top", canvas->transform());
    render_test::Place(b, {0.5f, 1}, {0, -20}, {200, 100}, {0.5f, 1});
    b->AddComponent<platform::Image>();
    auto* button = b->AddComponent<platform::Button>();
    button->onPointerDown.AddListener([&] { ++downs; });
    button->onClick.AddListener([&] { ++clicks; });
  });
  const platform::Vec2 at = Center("Top");
  const float unitsPerPixel = 1.0f;  // the test window is not high-DPI
  const int x = int(at.x * unitsPerPixel);
  const int y = int((window->drawableHeight() - at.y) * unitsPerPixel);
  Push(SDL_MOUSEMOTION, x, y);
  Push(SDL_MOUSEBUTTONDOWN, x, y);
  Push(SDL_MOUSEBUTTONUP, x, y);
  Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(runner.Get("Top").GetComponent<platform::Button>()->pressed());
}

}  // namespace
