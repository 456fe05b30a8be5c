// The level drawn in a real window at 1280 x 720: the whole frame the player waits for (the
// engine frame, the draw, the swap), with vsync and the cap off, the camera turning a full
// circle over 600 frames so every side of the level is drawn. Counters: frames per second and
// draw calls per frame. Needs a display (the test command runs the benchmarks under Xvfb);
// without one it says so and skips.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/runner/runner.h"
#include "engine/render/gles_renderer.h"
#include "engine/window/window.h"
#include "kit/camera_controller.h"
#include "platform/data_dir.h"

namespace {

constexpr int kFrames = 600;

void BM_RenderLevel(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("DISPLAY is not set: the render benchmark needs a window (run under Xvfb)");
    return;
  }
  engine::window::WindowOptions options;
  options.vsync = false;
  options.fps = 0;
  options.followFocus = false;  // a measurement, not a player: other windows may come and go
  std::string error;
  auto window = engine::window::Window::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto renderer = engine::render::GlesRenderer::Create(platform::DataDir(), &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::Runner runner;
  window->ApplyScreen(runner.engine());
  runner.Boot(static_cast<int>(state.range(0)));
  kit::CameraController* look = nullptr;
  if (platform::GameObject* rig = runner.Find("CameraRig"))
    look = rig->GetComponent<kit::CameraController>();

  int frame = 0;
  double drawCalls = 0;
  for (auto _ : state) {
    if (look) look->SetRotationAngles(0, float(frame) * 360.0f / kFrames);
    window->PumpEvents(runner.engine());
    runner.engine().Frame(app::Runner::kFrame);
    renderer->Render(runner.engine().scenes(), runner.engine().screen());
    window->Present();
    drawCalls += renderer->lastDrawCalls();
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = frame ? drawCalls / frame : 0;
}
BENCHMARK(BM_RenderLevel)
    ->Arg(4)
    ->Arg(5)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
