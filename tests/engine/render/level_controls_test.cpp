// The interface as the player meets it in a real window: keys pressed through SDL's own event
// queue, pictures downloaded from a real server and drawn, a choice on the settings screen seen
// in the pixels.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/joystick.h"
#include "remote/config_server.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/remote/remote_fixture.h"
#include "tests/support/http/test_http_server.h"
#include "tests/support/http/wait.h"

namespace {

using render_test::At;
using render_test::Describe;
using render_test::Pixel;

class LevelKeysTest : public render_test::RenderTest {
 protected:
  LevelKeysTest() : RenderTest(app::Runner::Options{}) {}
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

// W, let go, W again: the joystick's thumb goes up both times (and so do the arrows), and the
// player walks each time.
TEST_F(LevelKeysTest, TheSameMovementKeyTwiceMovesThePlayerBothTimes) {
  // The keys go through the window's event queue; its pixels are not looked at, so a small one
  // keeps the hundred frames drawn here cheap.
  engine::window::WindowOptions small = Quick();
  small.width = 320;
  small.height = 180;
  ASSERT_TRUE(Open(small));
  runner.Boot(4);
  for (int i = 0; i < 10; ++i) Frame();
  auto* stick = runner.Get("Joystick").GetComponent<kit::Joystick>();
  for (SDL_Keycode key : {SDLK_w, SDLK_UP}) {
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(key)) + ", press " + std::to_string(press));
      const platform::Vec3 start = runner.Get("Player").transform()->position();
      Key(key, true);
      for (int i = 0; i < 20; ++i) Frame();
      EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
      EXPECT_GT((runner.Get("Player").transform()->position() - start).Magnitude(), 0.5f);
      Key(key, false);
      for (int i = 0; i < 5; ++i) Frame();
      EXPECT_FALSE(stick->held());
    }
  }
}

struct ServerFirst {
  testing_support::TestHttpServer server;
};

// The menu's featured slot and its More Games card with app 1's picture: drawn in the picture's
// own colours, not darkened by the empty slot's colour.
class PromotedPictureTest : public ServerFirst, public render_test::RenderTest {
 protected:
  static app::Runner::Options WithServer(const std::string& origin) {
    app::Runner::Options o;
    o.network = true;
    o.launch.configServer = origin;
    return o;
  }
  PromotedPictureTest() : RenderTest(WithServer(server.Origin())) {
    remote_testing::Statics::Reset();
  }
  ~PromotedPictureTest() override { remote_testing::Statics::Reset(); }

  // A flat-coloured picture, as a PNG file's bytes.
  static std::string Png(platform::Color c) {
    platform::Texture t;
    t.width = t.height = 32;
    for (int i = 0; i < 32 * 32; ++i)
      for (float v : {c.r, c.g, c.b, 1.0f}) t.rgba.push_back(static_cast<unsigned char>(v * 255));
    const auto path = std::filesystem::temp_directory_path() /
                      ("carnival_promoted_" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(engine::window::WritePng(path.string(), t, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
  }
};

TEST_F(PromotedPictureTest, AppOnesPictureShowsInItsOwnColours) {
  ASSERT_TRUE(Open());
  const platform::Color orange = platform::Color::FromBytes(240, 140, 40);
  const platform::Color teal = platform::Color::FromBytes(40, 200, 180);
  server.Serve("/one.png", Png(orange), "image/png");
  server.Serve("/two.png", Png(teal), "image/png");
  server.Serve("/three.png", Png(teal), "image/png");
  server.Serve(remote::kConfigPath,
               remote_testing::Join(
                   {"1", "App One", server.Url("/one.png"), "com.example.one", "App Two",
                    server.Url("/two.png"), "com.example.two", "App Three",
                    server.Url("/three.png"), "com.example.three", "1", "Fresh from the fair"},
                   "\r\n"));
  runner.Boot(0);
  auto picture = [&](const char* name) { return runner.Get(name).GetComponent<platform::Image>(); };
  ASSERT_TRUE(testing_support::FramesUntil(
      runner, [&] { return picture("Featured_App")->sprite && picture("App1")->sprite; }));
  runner.Seconds(1.5f);  // the screen's fade has lifted
  auto expectOwnColours = [&](const char* name) {
    const platform::Texture image = Frame();
    const Pixel p = At(image, Center(name));
    const int tolerance = 26;  // 10 % of the scale
    EXPECT_TRUE(render_test::Near(p, orange, tolerance))
        << name << " drawn as " << Describe(p) << ", the picture is (240, 140, 40)";
  };
  expectOwnColours("Featured_App");
  ASSERT_TRUE(runner.Tap("MoreGame"));
  runner.Seconds(0.5f);
  expectOwnColours("App1");
}

// The settings screen's countdown choice: the chosen button is framed in gold, the other not.
class TimerChoiceTest : public render_test::RenderTest {
 protected:
  TimerChoiceTest() : RenderTest(app::Runner::Options{}) {}
  // Just outside the button's left edge, where the frame runs.
  Pixel Beside(const platform::Texture& image, const char* name) {
    const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get(name));
    return At(image, platform::Vec2{r.x - 12 * r.height / 110, r.y + r.height * 0.5f});
  }
};

TEST_F(TimerChoiceTest, TheChosenTimerButtonLooksChosen) {
  ASSERT_TRUE(Open());
  runner.Boot(2);
  runner.Seconds(1.5f);
  const platform::Color gold = platform::Color::FromBytes(255, 196, 64);
  for (const char* chosen : {"Timer_On", "Timer_Off", "Timer_On"}) {
    SCOPED_TRACE(chosen);
    ASSERT_TRUE(runner.Tap(chosen));
    runner.Frames(2);
    const platform::Texture image = Frame();
    const char* other = std::string(chosen) == "Timer_On" ? "Timer_Off" : "Timer_On";
    EXPECT_TRUE(render_test::Near(Beside(image, chosen), gold, 40))
        << Describe(Beside(image, chosen));
    EXPECT_FALSE(render_test::Near(Beside(image, other), gold, 80))
        << Describe(Beside(image, other));
  }
}

}  // namespace

namespace {

// With CARNIVAL_RENDER_SHOTS set to a folder, the pictures are kept there to look at.
void KeepShot(const platform::Texture& image, const std::string& name) {
  const char* dir = std::getenv("CARNIVAL_RENDER_SHOTS");
  if (!dir || !*dir) return;
  std::string error;
  EXPECT_TRUE(engine::window::WritePng(std::string(dir) + "/" + name + ".png", image, &error))
      << error;
}

class PanelLookTest : public render_test::RenderTest {
 protected:
  PanelLookTest() : RenderTest(app::Runner::Options{}) {}
};

// Each panel of the level over the world: its buttons show their faces, and between two buttons
// the card shows through, so they read as two buttons and not one block.
TEST_F(PanelLookTest, EachPanelsButtonsAreSeparateFacesOnItsCard) {
  ASSERT_TRUE(Open());
  struct Panel {
    const char* panel;
    std::vector<const char*> buttons;
  };
  const Panel panels[] = {{"PausePanel", {"Resume", "MainMenu"}},
                          {"TimeGameOverPanel", {"TimeGameOver_MainMenu"}},
                          {"GameOverPanel", {"GameOver_MainMenu"}},
                          {"WinCanvas", {}}};
  for (int level : {4, 5}) {
    runner.Boot(level);
    runner.Seconds(2.0f);  // the level's fade-in has lifted
    for (const Panel& p : panels) {
      SCOPED_TRACE(std::string(p.panel) + ", level " + std::to_string(level));
      runner.Get(p.panel).SetActive(true);
      runner.Frames(1);
      const platform::Texture image = Frame();
      KeepShot(image, std::string(p.panel) + "_" + std::to_string(level));
      std::vector<platform::Rect> rects;
      for (const char* b : p.buttons) {
        const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get(b));
        rects.push_back(r);
        const platform::Color face = runner.Get(b).GetComponent<platform::Image>()->color;
        // A tenth in from the left, on the face's middle line, clear of the word.
        const Pixel at = At(image, platform::Vec2{r.x + r.width * 0.08f, r.y + r.height * 0.5f});
        EXPECT_TRUE(render_test::Near(at, face, 12)) << b << " face drawn as " << Describe(at);
      }
      for (size_t i = 1; i < rects.size(); ++i) {
        const platform::Rect& upper = rects[i - 1];
        const platform::Rect& lower = rects[i];
        ASSERT_GT(upper.y, lower.y + lower.height) << "a gap between the buttons";
        const Pixel gap =
            At(image, platform::Vec2{upper.center().x, (upper.y + lower.y + lower.height) * 0.5f});
        const platform::Color a =
            runner.Get(p.buttons[i - 1]).GetComponent<platform::Image>()->color;
        const platform::Color b = runner.Get(p.buttons[i]).GetComponent<platform::Image>()->color;
        EXPECT_FALSE(render_test::Near(gap, a, 40) || render_test::Near(gap, b, 40))
            << "the gap is drawn as a button: " << Describe(gap);
      }
      runner.Get(p.panel).SetActive(false);
    }
  }
}

}  // namespace
