#pragma once
// Where a pass draws: the window's own framebuffer, or a picture of the renderer's (colour it
// can sample, and depth) of any size, such as the 3D pass at a lower scale.
#include "engine/render/gl.h"

namespace engine::render {

class RenderTarget {
 public:
  // The window's framebuffer, at the size the screen has this frame.
  static RenderTarget Screen(int width, int height);
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  RenderTarget(RenderTarget&& o) noexcept;
  RenderTarget& operator=(RenderTarget&& o) noexcept;
  ~RenderTarget();

  // An off-screen target of this size, made (or made again) only when the size changed. False
  // when the driver cannot make one: the caller draws to the screen instead.
  bool EnsureOffscreen(int width, int height);
  void Bind() const;  // framebuffer and viewport
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint colorTexture() const { return color_; }
  bool offscreen() const { return framebuffer_ != 0; }
  // Lets go of the GL objects (a lost context: they are gone already).
  void Forget();

 private:
  void Free();
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::render
