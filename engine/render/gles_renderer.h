#pragma once
// The OpenGL ES 3 renderer: it draws the lists that the draw-list builder makes of the scenes
// (engine/draw) and knows nothing of components. A frame is a few passes into targets: the 3D
// pass (opaque meshes front to back, the night sky, blended meshes back to front, text in the
// world) into the screen, or into a picture of its own at a lower render scale that a
// composite pass stretches over the screen; then the UI pass at the screen's full resolution.
// A world that did not change since the last frame (a paused level) keeps its picture: only
// the UI is drawn again.
//
// Supports: coloured, emissive and textured materials; vertex colours; ambient light, one
// directional moon and the eight point lights nearest each object; exponential fog; a sky
// gradient; a veil over the world folded into its colours; meshes and textures uploaded once
// and again only when they change; programs compiled the first time a frame needs them; UI
// images, sprites, wrapped and aligned texts; a render scale, fixed or chosen by the frame
// times; an overdraw count; a lost context, made again from the caches. In debug builds the GL
// error state is checked after every pass. Does not: shadows, skinning (a skinned body is drawn
// rigid at its object's pose), normal maps, more than one camera per frame, UI masks.
//
// Create needs the window's GL context current; every call after that runs on that context,
// and the renderer goes before the window does.
#include <memory>
#include <string>

#include "engine/draw/draw_list_builder.h"
#include "engine/render/frame_stats.h"

namespace engine::render {

class GlesRenderer : public draw::ListRenderer {
 public:
  // Null with a one-line reason in `error`: a shader that did not compile (with its log), a
  // missing font file (with its path).
  static std::unique_ptr<GlesRenderer> Create(const std::string& dataDir, std::string* error);
  ~GlesRenderer() override;

  void Draw(const draw::FrameLists& lists) override;

  // A lost context (a phone's browser backgrounded, a GPU reset): every GL name the renderer
  // held is let go of without a GL call. ContextRestored, with the new context current, makes
  // again what every frame needs (the UI's programs, the font's texture); programs, meshes and
  // textures of the world follow from the caches' data the first time a frame draws them.
  // False with a reason when a program does not compile in the new context.
  void ContextLost();
  bool ContextRestored(std::string* error);

  // The 3D pass's scale: 0 chooses it (see engine/draw/render_scale.h), else fixed.
  void SetRenderScale(float scale);
  // The frame cap's period, which the chosen scale keeps frames inside.
  void SetFrameBudget(double seconds);

  using FrameStats = render::FrameStats;
  int lastDrawCalls() const;
  const FrameStats& lastFrame() const;
  // How many mesh uploads happened since creation (a mesh drawn again is not uploaded again).
  int meshUploads() const;
  // Debug builds: the last GL error found after a pass, naming the pass; empty when none.
  const std::string& passError() const;

  struct Overdraw {
    double perPixel = 0;    // fragments shaded per pixel of the 3D pass
    double perCovered = 0;  // per pixel that some mesh covers (the sky aside)
  };
  // Draws the world of these lists once more, counting the fragments each pixel shades in
  // the order the lists give; leaves the screen to the next frame.
  Overdraw MeasureOverdraw(const draw::FrameLists& lists);

 private:
  GlesRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
