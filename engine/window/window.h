#pragma once
// The game's window: SDL2 video with an OpenGL ES 3.0 context, high-DPI aware (everything the
// engine sees is in drawable pixels), resizable, vsync on by default with a frame-rate cap that
// paces the loop when vsync is off or the driver ignores it.
//
// Supports: one window; resize and fullscreen; a safe area given in pixels (the desktop reports
// none of its own); the display's DPI into Screen; mouse input through sdl_input.
// Does not: several windows, a context other than GLES 3.0+, reading pixels after Present (the
// back buffer is undefined once swapped; read between Render and Present).
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"

namespace engine::window {

struct WindowOptions {
  int width = 1280, height = 720;  // window units; the drawable may be larger on high-DPI
  bool fullscreen = false;
  bool vsync = true;
  int fps = 60;  // the cap; 0 uncapped
  // Insets left, top, right, bottom in drawable pixels; all 0 takes the platform's own.
  std::array<int, 4> safeArea{};
  std::string title = "Carnival Escape";
  // False: the window's focus is not the game's to hear (a scripted replay, a test), since on
  // a shared display, such as the suite's, every new window takes the focus from the others.
  // Minimising and the app's trips to the background still pause it.
  bool followFocus = true;
};

class SdlInput;

class Window {
 public:
  // Null with a one-line reason in `error` when there is no display or no GLES 3 context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending event: quit, resize (the screen's size, safe area and DPI change before
  // the next frame, so canvases and cameras follow on that frame), input. False once the user
  // asked to quit.
  bool PumpEvents(platform::Engine& engine);
  // Shows the frame, then waits out the rest of the frame period when a cap is set.
  void Present();
  // The drawable as drawn since the last Present: RGBA, rows top-down, alpha opaque.
  platform::Texture ReadPixels() const;

  int drawableWidth() const;
  int drawableHeight() const;
  // What the engine's Screen should be now: size, safe area and DPI.
  platform::Screen screen() const;
  // Writes the current size, safe area and DPI into the engine (also done by PumpEvents).
  void ApplyScreen(platform::Engine& engine) const;
  // Asks the system for a new window size, in window units (tests; a phone ignores it).
  void RequestSize(int width, int height);
  // New insets (a phone turned round moves its notch), in drawable pixels; the screen has them
  // from the next PumpEvents or ApplyScreen on.
  void SetSafeArea(const std::array<int, 4>& insets) { options_.safeArea = insets; }
  // Milliseconds from the start of Open to the end of the first Present; negative before it.
  double firstFrameMs() const { return firstFrameMs_; }
  // What the context says it is, e.g. "OpenGL ES 3.2 Mesa 22.3.6".
  const std::string& glVersion() const { return glVersion_; }

 private:
  Window() = default;
  void RefreshSize();

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<SdlInput> input_;
  WindowOptions options_;
  int drawableW_ = 0, drawableH_ = 0;
  int windowW_ = 0, windowH_ = 0;
  float dpi_ = 0;
  std::string glVersion_;
  std::chrono::steady_clock::time_point openedAt_;
  std::chrono::steady_clock::time_point nextFrame_;
  double firstFrameMs_ = -1;
};

// Writes an RGBA image (rows top-down) as a PNG file.
bool WritePng(const std::string& path, const platform::Texture& image, std::string* error);

}  // namespace engine::window
