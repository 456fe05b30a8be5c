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
  ASSERT_TRUE(Open());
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
