#pragma once
// A real window and renderer over a runner's engine: the tests draw fixture scenes (or a level)
// and read the pixels back. Without DISPLAY the tests skip; with one, a window that does not
// open fails them, so a broken display under the test command never passes silently.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <link.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/runner/runner.h"
#include "engine/render/gles_renderer.h"
#include "engine/window/window.h"
#include "platform/data_dir.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/blockout.h"

namespace render_test {

inline constexpr int kFixtureIndex = 91;

struct Pixel {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

inline bool Near(Pixel p, platform::Color c, int tolerance) {
  return std::abs(p.r - int(std::lround(c.r * 255))) <= tolerance &&
         std::abs(p.g - int(std::lround(c.g * 255))) <= tolerance &&
         std::abs(p.b - int(std::lround(c.b * 255))) <= tolerance;
}

inline std::string Describe(Pixel p) {
  // Built by append: GCC 12 at -O3 warns falsely about "(" + std::to_string(...).
  std::string s = "(";
  s += std::to_string(p.r);
  s += ", ";
  s += std::to_string(p.g);
  s += ", ";
  s += std::to_string(p.b);
  s += ")";
  return s;
}

// Screen pixels count from the bottom left, as the engine's do; images run top-down.
inline Pixel At(const platform::Texture& image, int x, int y) {
  const int row = image.height - 1 - y;
  const size_t i = (size_t(row) * size_t(image.width) + size_t(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}
inline Pixel At(const platform::Texture& image, platform::Vec2 p) {
  return At(image, int(p.x), int(p.y));
}

class RenderTest : public ::testing::Test {
 protected:
  explicit RenderTest(app::Runner::Options options = app::Runner::FixtureOptions())
      : runner(options) {}

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
      GTEST_SKIP() << "DISPLAY is not set: these tests draw into a window (the test command "
                      "runs them under Xvfb)";
  }

  // Fails the test (through the caller's ASSERT) when the window or the renderer cannot start.
  ::testing::AssertionResult Open(engine::window::WindowOptions options = Quick()) {
    std::string error;
    window = engine::window::Window::Open(options, &error);
    if (!window) return ::testing::AssertionFailure() << "window: " << error;
    renderer = engine::render::GlesRenderer::Create(platform::DataDir(), &error);
    if (!renderer) return ::testing::AssertionFailure() << "renderer: " << error;
    window->ApplyScreen(runner.engine());
    return ::testing::AssertionSuccess();
  }

  static engine::window::WindowOptions Quick() {
    engine::window::WindowOptions o;
    o.vsync = false;
    o.fps = 0;
    o.followFocus = false;  // the suite's windows share one display
    return o;
  }

  void Boot(std::function<void(platform::Scene&)> build) {
    runner.engine().scenes().Register(kFixtureIndex, "render fixture", std::move(build));
    runner.Boot(kFixtureIndex);
  }

  // One frame of the game, drawn, read back, shown.
  platform::Texture Frame() {
    window->PumpEvents(runner.engine());
    runner.Frames(1);
    renderer->Render(runner.engine().scenes(), runner.engine().screen());
    platform::Texture image = window->ReadPixels();
    window->Present();
    return image;
  }

  platform::Vec2 Center(const std::string& name) { return runner.CenterOf(name); }

  app::Runner runner;
  std::unique_ptr<engine::window::Window> window;
  std::unique_ptr<engine::render::GlesRenderer> renderer;
};

// Fixture pieces.
inline platform::GameObject* MakeCanvas(platform::Scene& s, int order = 0) {
  platform::GameObject* g = s.CreateGameObject("Canvas");
  auto* c = g->AddComponent<platform::Canvas>();
  c->referenceResolution = {1280, 720};
  c->sortingOrder = order;
  return g;
}

inline platform::RectTransform* Place(platform::GameObject* g, platform::Vec2 anchor,
                                      platform::Vec2 offset, platform::Vec2 size,
                                      platform::Vec2 pivot = {0.5f, 0.5f}) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
  return rt;
}

inline platform::GameObject* MakeCamera(platform::Scene& s, platform::Vec3 at,
                                        platform::Quat rotation = {}) {
  platform::GameObject* g = s.CreateGameObject("Camera");
  g->tag = "MainCamera";
  g->transform()->SetPosition(at);
  g->transform()->SetRotation(rotation);
  g->AddComponent<platform::Camera>();
  return g;
}

inline std::shared_ptr<const platform::Mesh> Cube(float size) {
  return scenes::BoxMesh({size, size, size});
}

inline platform::GameObject* MakeCube(platform::Scene& s, const std::string& name,
                                      platform::Vec3 at, float size, platform::Color color,
                                      platform::Color emission = {0, 0, 0, 1}) {
  platform::GameObject* g = s.CreateGameObject(name);
  g->transform()->SetPosition(at);
  g->AddComponent<platform::MeshFilter>()->mesh = Cube(size);
  auto material = std::make_shared<platform::Material>();
  material->color = color;
  material->emission = emission;
  g->AddComponent<platform::MeshRenderer>()->material = material;
  return g;
}

}  // namespace render_test
