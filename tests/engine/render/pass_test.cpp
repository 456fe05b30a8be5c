// The frame's passes and targets: the 3D pass at a lower render scale under a full-resolution
// UI, a still world shown again without being drawn, and a veil folded into the colours under
// it looking as the blended veil did.
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using render_test::At;
using render_test::Describe;
using render_test::Near;
using render_test::Pixel;

constexpr Color kCube{0.9f, 0.3f, 0.1f, 1};

class PassTest : public render_test::RenderTest {
 protected:
  // An emissive cube filling the middle (its colour does not hang on the lights) and a white
  // button on the left, 301 pixels wide so that its edges fall between the target's pixels.
  void BootWorldAndButton(Color veil = {0, 0, 0, 0}) {
    Boot([veil](Scene& s) {
      render_test::MakeCamera(s, {0, 0, 0});
      render_test::MakeCube(s, "Cube", {0, 0, 4}, 2, {0, 0, 0, 1}, kCube);
      GameObject* canvas = render_test::MakeCanvas(s, 0);
      GameObject* b = s.CreateGameObject("Button", canvas->transform());
      render_test::Place(b, {0, 0.5f}, {200.5f, 0}, {301, 101});
      b->AddComponent<platform::Image>()->color = {1, 1, 1, 1};
      b->AddComponent<platform::Button>();
      if (veil.a > 0) {
        GameObject* top = render_test::MakeCanvas(s, 5);
        GameObject* v = s.CreateGameObject("Veil", top->transform());
        auto* rt = render_test::Place(v, {0, 0}, {}, {0, 0});
        rt->anchorMax = {1, 1};
        rt->ignoreSafeArea = true;
        v->AddComponent<platform::Image>()->color = veil;
      }
    });
  }
  int W() const { return window->drawableWidth(); }
  int H() const { return window->drawableHeight(); }
};

TEST_F(PassTest, AtHalfScaleTheWorldDrawsIntoAQuarterOfThePixelsAndTheUiStaysSharp) {
  ASSERT_TRUE(Open());
  renderer->SetRenderScale(0.5f);
  BootWorldAndButton();
  const platform::Texture image = Frame();
  EXPECT_EQ(renderer->lastFrame().worldWidth, (W() + 1) / 2);
  EXPECT_EQ(renderer->lastFrame().worldHeight, (H() + 1) / 2);
  Pixel middle = At(image, W() / 2, H() / 2);
  EXPECT_TRUE(Near(middle, kCube, 4)) << Describe(middle);
  // The button's edge is a clean step between two screen pixels, not a blend over two target
  // pixels.
  const platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("Button"));
  const int y = int(r.y + r.height / 2);
  const int right = int(std::lround(r.x + r.width));
  EXPECT_TRUE(Near(At(image, right - 1, y), {1, 1, 1}, 1)) << Describe(At(image, right - 1, y));
  EXPECT_LT(At(image, right + 1, y).Sum(), 3 * 100) << Describe(At(image, right + 1, y));

  renderer->SetRenderScale(1.0f);
  Frame();
  EXPECT_EQ(renderer->lastFrame().worldWidth, W());
  EXPECT_EQ(renderer->passError(), "") << "debug builds check each pass";
}

TEST_F(PassTest, AStillWorldIsShownAgainWithoutBeingDrawnWhileTheUiChangesOverIt) {
  ASSERT_TRUE(Open());
  BootWorldAndButton();
  const Pixel first = At(Frame(), W() / 2, H() / 2);
  Frame();  // the same world again: kept in a picture of its own from here
  const platform::Texture again = Frame();
  EXPECT_TRUE(renderer->lastFrame().worldReused);
  EXPECT_EQ(renderer->lastFrame().meshesDrawn, 0);
  const Pixel reused = At(again, W() / 2, H() / 2);
  EXPECT_TRUE(Near(reused, {first.r / 255.0f, first.g / 255.0f, first.b / 255.0f}, 0))
      << Describe(reused) << " was " << Describe(first);

  // The button held: the UI is drawn again, over the same picture.
  const platform::Vec2 button = Center("Button");
  const Pixel idle = At(again, button);
  runner.PointerDown(-1, button);
  const platform::Texture held = Frame();
  EXPECT_TRUE(renderer->lastFrame().worldReused);
  EXPECT_LT(At(held, button).Sum(), idle.Sum() * 85 / 100);
  runner.PointerUp(-1, button);

  // The cube moves: the world is drawn again.
  runner.Get("Cube").transform()->SetPosition({1.5f, 0, 4});
  const platform::Texture moved = Frame();
  EXPECT_FALSE(renderer->lastFrame().worldReused);
  EXPECT_GT(renderer->lastFrame().meshesDrawn, 0);
  EXPECT_FALSE(Near(At(moved, W() / 2 - 60, H() / 2), kCube, 20)) << "the cube has gone right";
}

TEST_F(PassTest, AFoldedVeilDimsTheWorldAndTheUiUnderItAsABlendedOneWould) {
  ASSERT_TRUE(Open());
  BootWorldAndButton({0, 0, 0.2f, 0.5f});
  const platform::Texture image = Frame();
  EXPECT_EQ(renderer->lastLists().worldTint.a, 0.5f);
  auto half = [](float c, float v) { return c * 0.5f + v * 0.5f; };
  Pixel world = At(image, W() / 2, H() / 2);
  EXPECT_TRUE(Near(world, {half(kCube.r, 0), half(kCube.g, 0), half(kCube.b, 0.2f)}, 3))
      << Describe(world);
  Pixel button = At(image, Center("Button"));
  EXPECT_TRUE(Near(button, {0.5f, 0.5f, half(1, 0.2f)}, 3)) << Describe(button);
}

}  // namespace

namespace {

// A context lost and made again is, to the renderer, a new context in which none of its old
// names mean anything: here a new window's. The level is drawn again from the caches alone.
class ContextTest : public render_test::RenderTest {
 protected:
  ContextTest() : RenderTest(app::Runner::Options{}) {}
};

TEST_F(ContextTest, AfterALostContextTheLevelIsDrawnAgainFromTheCaches) {
  ASSERT_TRUE(Open());
  runner.Boot(4);
  runner.Frames(10);
  const platform::Texture before = Frame();
  ASSERT_GT(renderer->lastFrame().meshesDrawn, 10);

  renderer->ContextLost();
  Frame();  // nothing is drawn while the context is away, and nothing breaks
  EXPECT_EQ(renderer->lastFrame().drawCalls, 0);
  window.reset();
  std::string error;
  window = engine::window::Window::Open(Quick(), &error);
  ASSERT_TRUE(window) << error;
  window->ApplyScreen(runner.engine());
  ASSERT_TRUE(renderer->ContextRestored(&error)) << error;

  // The same frame of the game (the time does not move) drawn in the new context.
  const platform::Texture after = [&] {
    window->PumpEvents(runner.engine());
    renderer->Render(runner.engine().scenes(), runner.engine().screen());
    platform::Texture image = window->ReadPixels();
    window->Present();
    return image;
  }();
  EXPECT_GT(renderer->lastFrame().meshesDrawn, 10);
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  int differing = 0;
  for (int y = 0; y < after.height; y += 7)
    for (int x = 0; x < after.width; x += 7) {
      const Pixel a = At(before, x, y), b = At(after, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) ++differing;
    }
  // The previous picture was one frame earlier: the chasers and the bulbs may have moved a
  // little, the rest is the same.
  EXPECT_LT(differing, (after.width / 7) * (after.height / 7) / 50);
  EXPECT_EQ(renderer->passError(), "");
}

}  // namespace
