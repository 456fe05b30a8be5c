#include "engine/window/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/window/sdl_input.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::window {

namespace {

// The few GL entry points the window needs (its version, reading the drawable back) are
// fetched from the context, so that GL's headers stay in the renderer.
constexpr unsigned kGlVersion = 0x1F02;
constexpr unsigned kGlRgba = 0x1908;
constexpr unsigned kGlUnsignedByte = 0x1401;
constexpr unsigned kGlPackAlignment = 0x0D05;
using GetStringFn = const unsigned char* (*)(unsigned);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
using PixelStoreiFn = void (*)(unsigned, int);

std::string ContextVersion() {
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* v = getString ? getString(kGlVersion) : nullptr;
  return v ? reinterpret_cast<const char*>(v) : "";
}

// "OpenGL ES 3.2 Mesa ..." -> 3; anything that is not an ES version string -> 0.
int EsMajorVersion(const std::string& version) {
  const char* prefix = "OpenGL ES ";
  if (version.rfind(prefix, 0) != 0) return 0;
  return std::atoi(version.c_str() + std::strlen(prefix));
}

void SetContextAttributes(int major, int minor) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// When no ES 3 context comes, an ES 2 one tells the user what the driver does offer.
std::string OfferedVersion(SDL_Window* window) {
  SetContextAttributes(2, 0);
  SDL_GLContext probe = SDL_GL_CreateContext(window);
  if (!probe) return "";
  std::string version = ContextVersion();
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(probe);
  return version;
}

// Keeps the GL driver's own libraries (the EGL vendor library, the DRI driver) mapped for the
// rest of the process. SDL unloads them with the last window, and Mesa's EGL leaves the
// displays it keeps behind when it goes, which leak checkers then blame on code they can no
// longer name; a window opened again also finds the driver ready. The driver still shuts its
// contexts and threads down with the window.
void HoldDriverLibraries() {
#if defined(__linux__)
  static bool held = false;
  if (held) return;
  held = true;
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "libEGL_") || std::strstr(name, "_dri.so") ||
                     std::strstr(name, "libGLX_")))
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
#endif
}

bool NoDisplayConfigured() {
#ifdef __EMSCRIPTEN__
  return false;  // a page always has its canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (!x || !*x) && (!wayland || !*wayland);
}

}  // namespace

struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ownsVideo = false;
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::unique_ptr<Window>();
  };
  std::unique_ptr<Window> w(new Window());
  w->openedAt_ = std::chrono::steady_clock::now();
  w->options_ = options;
  w->sdl_ = std::make_unique<Sdl>();
  w->input_ = std::make_unique<SdlInput>();

  if (NoDisplayConfigured()) return fail("no display found: run with --headless, or set DISPLAY");
  // When the display named cannot be reached, SDL falls back to drawing off screen: the game
  // would run where nobody sees it. Only someone who asks for that driver gets it.
  auto offscreen = [] {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
           !(asked && std::strcmp(asked, driver) == 0);
  };
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // A display server busy with other clients may turn one connection away: a few more tries
    // before the game says there is none.
    for (int attempt = 0;; ++attempt) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display found (") + SDL_GetError() +
                    "): run with --headless, or set DISPLAY");
      if (!offscreen() || attempt == 2) break;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_Delay(100);
    }
    w->sdl_->ownsVideo = true;
  }
  if (offscreen()) {
    const char* x = std::getenv("DISPLAY");
    return fail(std::string("no display found") + (x && *x ? " at DISPLAY=" + std::string(x) : "") +
                ": run with --headless, or set DISPLAY");
  }
  // A phone's GLES comes through EGL; asking for it on the desktop too keeps one code path.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");

  SetContextAttributes(3, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->sdl_->window) return fail(std::string("could not open a window: ") + SDL_GetError());

  w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
  if (w->sdl_->context) HoldDriverLibraries();
  if (!w->sdl_->context) {
    std::string why = SDL_GetError();
    std::string offered = OfferedVersion(w->sdl_->window);
    return fail("no OpenGL ES 3.0 context: the driver offered " +
                (offered.empty() ? std::string("no OpenGL ES context at all") : offered) + " (" +
                why + ")");
  }
  SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
  w->glVersion_ = ContextVersion();
  if (EsMajorVersion(w->glVersion_) < 3)
    return fail("no OpenGL ES 3.0 context: the driver offered " +
                (w->glVersion_.empty() ? std::string("an unnamed version") : w->glVersion_));
  // Adaptive vsync first (a late frame tears instead of waiting a whole period), then plain.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->RefreshSize();
  return w;
}

Window::~Window() = default;

void Window::RefreshSize() {
  SDL_GetWindowSize(sdl_->window, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(sdl_->window, &drawableW_, &drawableH_);
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(sdl_->window);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    // SDL counts the display's own pixels per inch, which are the drawable's: in a browser it
    // already reports 96 times the page's pixel ratio, so scaling by drawable over window units
    // again would make a button nine times the area it should be at ratio 3.
    dpi_ = ddpi;
  } else {
    dpi_ = 0;
  }
}

int Window::drawableWidth() const {
  return drawableW_;
}
int Window::drawableHeight() const {
  return drawableH_;
}

platform::Screen Window::screen() const {
  platform::Screen s;
  s.width = drawableW_;
  s.height = drawableH_;
  // SDL 2 reports no insets of its own on the desktop; the options stand in for a notch.
  s.safeArea = platform::ScreenInsets::FromPixels(options_.safeArea);
  s.dpi = dpi_;
  return s;
}

void Window::ApplyScreen(platform::Engine& engine) const {
  engine.screen() = screen();
}

void Window::RequestSize(int width, int height) {
  SDL_SetWindowSize(sdl_->window, width, height);
}

bool Window::PumpEvents(platform::Engine& engine) {
  bool keepRunning = true;
  // The screen is kept current through the batch: the input maps fingers with it.
  RefreshSize();
  ApplyScreen(engine);
  auto space = [this] {
    PointerSpace p;
    p.scaleX = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
    p.scaleY = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.0f;
    p.drawableHeight = drawableH_;
    return p;
  };
  PointerSpace pointers = space();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      keepRunning = false;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          RefreshSize();
          ApplyScreen(engine);
          pointers = space();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
          if (!options_.followFocus) continue;
          break;
        default:
          break;
      }
      // Focus, minimising and the like are the input's to turn into the application pause.
    }
    input_->Handle(e, engine, pointers);
  }
  return keepRunning;
}

void Window::Present() {
  SDL_GL_SwapWindow(sdl_->window);
  auto now = std::chrono::steady_clock::now();
  if (firstFrameMs_ < 0)
    firstFrameMs_ = std::chrono::duration<double, std::milli>(now - openedAt_).count();
  if (options_.fps <= 0) return;
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / options_.fps));
  if (nextFrame_.time_since_epoch().count() == 0 || now > nextFrame_ + period) {
    // The first frame, or one that ran more than a period late: start counting afresh rather
    // than rushing the following frames to catch up.
    nextFrame_ = now + period;
    return;
  }
  if (now < nextFrame_) std::this_thread::sleep_until(nextFrame_);
  nextFrame_ += period;
}

platform::Texture Window::ReadPixels() const {
  platform::Texture image;
  image.width = drawableW_;
  image.height = drawableH_;
  image.rgba.assign(size_t(drawableW_) * size_t(drawableH_) * 4, 0);
  auto readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
  auto pixelStore = reinterpret_cast<PixelStoreiFn>(SDL_GL_GetProcAddress("glPixelStorei"));
  if (!readPixels || image.rgba.empty()) return image;
  if (pixelStore) pixelStore(kGlPackAlignment, 1);
  std::vector<unsigned char> bottomUp(image.rgba.size());
  readPixels(0, 0, drawableW_, drawableH_, kGlRgba, kGlUnsignedByte, bottomUp.data());
  const size_t row = size_t(drawableW_) * 4;
  for (int y = 0; y < drawableH_; ++y)
    std::memcpy(&image.rgba[size_t(y) * row], &bottomUp[size_t(drawableH_ - 1 - y) * row], row);
  // The drawable's alpha is whatever blending left there; a picture of the screen is opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine::window
