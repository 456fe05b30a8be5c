// The level drawn in a real window at 1280 x 720: the whole frame the player waits for (the
// engine frame, the draw, the swap), with vsync and the cap off, the camera turning a full
// circle over 600 frames so every side of the level is drawn. Counters: frames per second and
// draw calls per frame. Needs a display (scripts/bench.sh gives it Xvfb); without one it says so
// and skips. --frames=N draws N frames instead (the suite's check that it runs draws two).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/runner/runner.h"
#include "engine/render/gles_renderer.h"
#include "engine/window/window.h"
#include "kit/camera_controller.h"
#include "platform/data_dir.h"

namespace {

int frames = 600;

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
    if (look) look->SetRotationAngles(0, float(frame) * 360.0f / float(frames));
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

}  // namespace

int main(int argc, char** argv) {
  // The count of frames is fixed (a whole turn of the camera), which the library's own flags
  // cannot shorten; --frames can.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      frames = std::atoi(argv[i] + 9);
      if (frames < 1) {
        std::fprintf(stderr, "bench_render: --frames wants a count of at least 1\n");
        return 2;
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::RegisterBenchmark("BM_RenderLevel", BM_RenderLevel)
      ->Arg(4)
      ->Arg(5)
      ->Iterations(frames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
