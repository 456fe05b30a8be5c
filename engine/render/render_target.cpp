/*
 * Owns a framebuffer with its colour texture and depth renderbuffer, or stands for the window
 * through framebuffer 0 and a size alone. EnsureOffscreen makes the objects, and Bind must follow
 * it before drawing. Moves hand the GL names over, so that a single target deletes them.
 */
#include "engine/render/render_target.h"

#include <utility>

namespace engine::render {

RenderTarget RenderTarget::Screen(int width, int height) {
  RenderTarget t;
  t.width_ = width;
  t.height_ = height;
  return t;
}

RenderTarget::RenderTarget(RenderTarget&& o) noexcept {
  *this = std::move(o);
}

RenderTarget& RenderTarget::operator=(RenderTarget&& o) noexcept {
  // Moving a target onto itself would otherwise free its own objects first.
  if (this != &o) {
    Free();
    // The source is left with zeros, so its destructor deletes nothing.
    framebuffer_ = std::exchange(o.framebuffer_, 0);
    color_ = std::exchange(o.color_, 0);
    depth_ = std::exchange(o.depth_, 0);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
  }
  return *this;
}

RenderTarget::~RenderTarget() {
  Free();
}

void RenderTarget::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  Forget();
}

void RenderTarget::Forget() {
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::EnsureOffscreen(int width, int height) {
  // The size alone is not enough: a target with no framebuffer of its own, such as the screen's,
  // may have the same size.
  if (framebuffer_ && width == width_ && height == height_) return true;
  Free();
  if (width <= 0 || height <= 0) return false;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and GL's default minifying filter expects mipmaps, without
  // which it would sample as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window's framebuffer is bound on leaving, whether or not the new one is complete.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Free();
    return false;
  }
  // The size is recorded only on success; after a failure it stays 0 and the next call tries
  // again.
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

}  // namespace engine::render
