// The level drawn in a real window at 1280 x 720: the whole frame the player waits for (the
// engine frame, the draw, the swap), with vsync and the cap off, the camera turning a full
// circle over 600 frames so every side of the level is drawn. The second argument is the
// render scale in hundredths, 0 for the renderer's own choice (which steps down while frames
// run over 1/60 s). Counters: frames per second, draw calls and state changes per frame, the
// 3D pass's mean scale, and its overdraw (fragments shaded per pixel, and per pixel that a mesh
// covers, in the order the lists give, measured on one frame in every 60; and per covered pixel
// with the opaque draws turned back to front, for what the order saves). Needs a display
// (scripts/bench.sh gives it Xvfb); without one it says so and skips. --frames=N draws N frames
// instead (the suite's check that it runs draws two). The
// cpu_ms counter is the CPU time of all the process's threads per frame.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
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

// CPU time of every thread of the process (the driver's rasteriser threads too): on a shared
// machine a steadier measure of a frame's work than the wall clock.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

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
  renderer->SetRenderScale(float(state.range(1)) / 100.0f);
  app::Runner runner;
  window->ApplyScreen(runner.engine());
  runner.Boot(static_cast<int>(state.range(0)));
  kit::CameraController* look = nullptr;
  if (platform::GameObject* rig = runner.Find("CameraRig"))
    look = rig->GetComponent<kit::CameraController>();

  const double cpuStart = ProcessCpuSeconds();
  double cpuPaused = 0;
  int frame = 0, measured = 0;
  double drawCalls = 0, stateChanges = 0, scale = 0, overdraw = 0, overdrawCovered = 0,
         overdrawReversed = 0;
  for (auto _ : state) {
    if (look) look->SetRotationAngles(0, float(frame) * 360.0f / float(frames));
    window->PumpEvents(runner.engine());
    runner.engine().Frame(app::Runner::kFrame);
    renderer->Render(runner.engine().scenes(), runner.engine().screen());
    window->Present();
    drawCalls += renderer->lastDrawCalls();
    stateChanges += renderer->lastFrame().stateChanges;
    scale += renderer->lastFrame().renderScale;
    if (frame % 60 == 30) {
      state.PauseTiming();
      const double pausedAt = ProcessCpuSeconds();
      const auto o = renderer->MeasureOverdraw(renderer->lastLists());
      overdraw += o.perPixel;
      overdrawCovered += o.perCovered;
      // The same frame's opaque draws the other way round: what the front-to-back order saves.
      engine::draw::FrameLists reversed = renderer->lastLists();
      std::reverse(reversed.opaque.begin(), reversed.opaque.end());
      overdrawReversed += renderer->MeasureOverdraw(reversed).perCovered;
      ++measured;
      cpuPaused += ProcessCpuSeconds() - pausedAt;
      state.ResumeTiming();
    }
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = frame ? (ProcessCpuSeconds() - cpuStart - cpuPaused) * 1e3 / frame : 0;
  state.counters["draw_calls"] = frame ? drawCalls / frame : 0;
  state.counters["state_changes"] = frame ? stateChanges / frame : 0;
  state.counters["scale"] = frame ? scale / frame : 0;
  state.counters["overdraw"] = measured ? overdraw / measured : 0;
  state.counters["overdraw_covered"] = measured ? overdrawCovered / measured : 0;
  state.counters["overdraw_covered_back_to_front"] = measured ? overdrawReversed / measured : 0;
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
      ->ArgsProduct({{4, 5}, {100, 60, 35, 0}})
      ->Iterations(frames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
