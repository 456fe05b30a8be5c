// The window around the game: resizing to portrait, the safe area, screenshots, and the
// failures a player can meet at start-up, each a clear line rather than a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/render/shader.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using render_test::At;
using render_test::Describe;
using render_test::Near;
using render_test::Pixel;

constexpr Color kBackdrop{0.3f, 0.1f, 0.1f, 1};
constexpr Color kJump{0.1f, 0.8f, 0.3f, 1};

class WindowTest : public render_test::RenderTest {};

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable instead of setting it. The old value is copied into a string
  // first, because the pointer from getenv may not survive the setenv that follows.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back exactly what was there, so later tests in the same process still find their display.
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set to an empty string, which old_ alone
  // cannot.
  bool had_ = false;
};

TEST_F(WindowTest, AResizeToPortraitKeepsABottomButtonInsideTheWindowAndItsSafeArea) {
  engine::window::WindowOptions o = Quick();
  // In the 400 x 700 window used below, this leaves x from 30 to 350 and, counted from the bottom,
  // y from 60 to 660.
  o.safeArea = {30, 40, 50, 60};  // left, top, right, bottom
  ASSERT_TRUE(Open(o));
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* backdrop = s.CreateGameObject("Backdrop", canvas->transform());
    auto* rt = backdrop->AddComponent<platform::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the backdrop over its whole parent,
    // at whatever size the window takes.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->ignoreSafeArea = true;
    backdrop->AddComponent<platform::Image>()->color = kBackdrop;
    // Anchored to the bottom right corner, hard against the edge.
    GameObject* jump = s.CreateGameObject("Jump", backdrop->transform());
    // The last argument puts the button's own bottom right corner on the anchor. Its parent
    // ignores the safe area, so this also checks that a child without that flag still keeps to it.
    render_test::Place(jump, {1, 0}, {0, 0}, {220, 160}, {1, 0});
    jump->AddComponent<platform::Image>()->color = kJump;
    jump->AddComponent<platform::Button>();
    // A square in the world must stay square whatever the window's shape.
    render_test::MakeCamera(s, {0, 0, 0});
    render_test::MakeCube(s, "Cube", {0, 0, 6}, 1, {0, 0, 0}, {1, 1, 1});
  });
  Frame();
  window->RequestSize(400, 700);
  // Runs frames until the new height is reported, at most 300, and leaves it to the ASSERTs below
  // to fail if it never is.
  for (int i = 0; i < 300 && runner.engine().screen().height != 700; ++i) Frame();
  const platform::Screen& screen = runner.engine().screen();
  ASSERT_EQ(screen.width, 400);
  ASSERT_EQ(screen.height, 700);
  EXPECT_EQ(screen.safeArea.left, 30);
  EXPECT_EQ(screen.safeArea.bottom, 60);

  const platform::Texture image = Frame();
  ASSERT_EQ(image.width, 400);
  const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("Jump"));
  // The limits follow from the insets: right edge 400 - 50 = 350, bottom 60, top 700 - 40 = 660.
  // The small slack is for float rounding.
  EXPECT_GE(r.x, 30.0f);
  EXPECT_LE(r.x + r.width, 400.0f - 50.0f + 0.01f);
  EXPECT_GE(r.y, 60.0f - 0.01f);
  EXPECT_LE(r.y + r.height, 700.0f - 40.0f);
  EXPECT_NEAR(r.x + r.width, 350.0f, 0.5f) << "against the safe area's right edge";
  EXPECT_NEAR(r.y, 60.0f, 0.5f) << "on the safe area's bottom edge";
  Pixel button = At(image, r.center());
  EXPECT_TRUE(Near(button, kJump, 3)) << Describe(button);
  // The backdrop ignores the safe area: it reaches every corner.
  for (Vec2 corner : {Vec2{1, 1}, Vec2{398, 1}, Vec2{1, 698}, Vec2{398, 698}})
    EXPECT_TRUE(Near(At(image, corner), kBackdrop, 3)) << corner.x << "," << corner.y;
  // Tapping the button where it is drawn presses it.
  EXPECT_EQ(runner.engine().eventSystem().HitTest(r.center()), &runner.Get("Jump"));

  // The cube, drawn after the UI would hide it: take the backdrop away and measure it.
  runner.Get("Backdrop").SetActive(false);
  const platform::Texture world = Frame();
  // The bounds start inside out, so a missing cube leaves right below left and stops at the
  // ASSERT. White sums to 765, and the limit of 600 keeps out the button's colour, about 306, and
  // the backdrop's, about 128.
  int left = 400, right = -1, bottom = 700, top = -1;
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 400; ++x)
      if (At(world, x, y).Sum() > 600) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
      }
  ASSERT_GT(right, left);
  // The near face, 5.5 m away under a 60 degree view, is about 110 pixels each way. Had the camera
  // kept a 16:9 aspect, it would be only about 35 wide and still 110 high.
  EXPECT_NEAR(right - left, top - bottom, 3) << "the camera's aspect followed the resize";
}

TEST_F(WindowTest, AScreenshotIsAPngOfTheDrawablesSize) {
  ASSERT_TRUE(Open());
  Boot([](Scene& s) {
    GameObject* canvas = render_test::MakeCanvas(s);
    GameObject* g = s.CreateGameObject("Box", canvas->transform());
    render_test::Place(g, {0.5f, 0.5f}, {}, {200, 200});
    g->AddComponent<platform::Image>()->color = kJump;
  });
  const platform::Texture image = Frame();
  // The process id in the name keeps test processes that run at the same time from writing to one
  // file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("render_test_" + std::to_string(getpid()) + ".png"))
                               .string();
  std::string error;
  ASSERT_TRUE(engine::window::WritePng(path, image, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument matter: without them the line would declare a
  // function instead of a vector.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // Removed before the checks, so a failing ASSERT leaves no file behind.
  std::filesystem::remove(path);
  // A PNG opens with 8 signature bytes and a 25-byte IHDR chunk, 33 in all. Having more than that
  // makes the fixed offsets read below valid.
  ASSERT_GT(bytes.size(), 33u);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  // Reads four bytes with the highest first, as PNG stores numbers: 0, 0, 5, 0 gives 5 x 256 =
  // 1280. The bytes are unsigned, so values above 127 do not turn negative.
  auto be32 = [&](size_t at) {
    return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 |
           int(bytes[at + 3]);
  };
  // Width and height follow the 8-byte signature and the chunk's 4-byte length and 4-byte type,
  // hence offsets 16 and 20.
  EXPECT_EQ(be32(16), window->drawableWidth());
  EXPECT_EQ(be32(20), window->drawableHeight());

  EXPECT_FALSE(engine::window::WritePng("/nonexistent-folder/shot.png", image, &error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

TEST_F(WindowTest, WithoutADisplayOpeningSaysSoInOneLine) {
  // Both variables have to go, since either one could lead to a working display.
  ScopedEnv noX("DISPLAY", nullptr);
  ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  std::string error;
  EXPECT_EQ(engine::window::Window::Open(Quick(), &error), nullptr);
  EXPECT_EQ(error, "no display found: run with --headless, or set DISPLAY");
}

TEST_F(WindowTest, ADisplayThatCannotBeReachedIsNoDisplayRatherThanAnInvisibleWindow) {
  ScopedEnv noServer("DISPLAY", ":12345");
  ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  std::string error;
  EXPECT_EQ(engine::window::Window::Open(Quick(), &error), nullptr);
  // Unlike the case with DISPLAY unset, the message must quote the value that was tried.
  EXPECT_EQ(error, "no display found at DISPLAY=:12345: run with --headless, or set DISPLAY");
}

TEST_F(WindowTest, ADriverWithoutGles3SaysWhichVersionItOffered) {
  // Mesa reads its version switch once per process, so the check runs in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, so its setenv needs no undoing here. Exit code 0
  // stands for all the conditions together: no window, the right beginning, the version named and
  // no line break. The pattern is then matched against what the child printed to stderr, and _exit
  // leaves without running exit handlers.
  EXPECT_EXIT(
      {
        // Mesa's own switch makes it offer GLES 2 at most.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        std::string error;
        auto w = engine::window::Window::Open(Quick(), &error);
        std::fprintf(stderr, "[%s]\n", error.c_str());
        const bool said =
            !w && error.rfind("no OpenGL ES 3.0 context: the driver offered ", 0) == 0 &&
            error.find("OpenGL ES 2") != std::string::npos && error.find('\n') == std::string::npos;
        _exit(said ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "\\[no OpenGL ES 3.0 context: the driver offered OpenGL ES 2");
}

TEST_F(WindowTest, AMissingFontFileIsNamedAndAShaderThatDoesNotCompileGivesItsLog) {
  // Compiling a shader needs a current GL context, so the window comes first even though nothing
  // is drawn.
  ASSERT_TRUE(Open());
  std::string error;
  EXPECT_EQ(engine::render::GlesRenderer::Create("/nowhere/data", &error), nullptr);
  EXPECT_EQ(error, "missing font file: /nowhere/data/fonts/DejaVuSans.ttf");

  // The vertex shader is valid, so the error has to blame the fragment stage.
  const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* broken =
      "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
      "void main() { c = undefinedThing; }\n";
  // 0 is the name GL never gives to a real program.
  EXPECT_EQ(engine::render::CompileProgram("broken", vertex, broken, &error), 0u);
  EXPECT_EQ(error.rfind("shader \"broken\" (fragment) failed to compile: ", 0), 0u) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
  // Compiler logs often span several lines; the message must still come out as one.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(WindowTest, TheFrameCapPacesAnUncappedDriver) {
  engine::window::WindowOptions o = Quick();
  o.fps = 50;
  ASSERT_TRUE(Open(o));
  Boot([](Scene&) {});
  // The first frame is drawn before the clock starts, so start-up work does not count towards the
  // ten.
  Frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) Frame();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // At 50 fps a frame takes 1000 / 50 = 20 ms, so ten take 200, less 2 ms for timer error. There
  // is no upper limit, because a busy machine may run slower.
  EXPECT_GE(ms, 10 * 20.0 - 2.0) << "ten frames at 50 fps take at least 200 ms";
  EXPECT_GT(window->firstFrameMs(), 0.0);
}

}  // namespace
