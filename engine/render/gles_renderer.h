#pragma once
// The OpenGL ES 3 renderer: a forward pass over every active mesh renderer (and skinned body) of
// the loaded scenes from the main camera, the night sky, text standing in the world, then the
// UI of every canvas in sorting order.
//
// Supports: coloured, emissive and textured materials (colour and texture alpha draw blended,
// back to front); vertex colours; ambient light, one directional moon (the brightest) and the
// eight point lights nearest each object; exponential fog; a sky gradient; frustum culling;
// draws sorted by texture, material and mesh; meshes and textures uploaded once and again only
// when they change; UI images, sprites, texts (wrapped and aligned, sized by the canvas),
// buttons darker while pressed and paler while not interactable, sliders.
// Does not: shadows, skinning (a skinned body is drawn rigid at its object's pose), normal
// maps, more than one camera per frame, render targets, UI masks, a lost context (a phone that
// drops it needs the renderer made again).
//
// Create needs the window's GL context current; every call after that runs on that context,
// and the renderer goes before the window does.
#include <memory>
#include <string>

#include "platform/engine.h"

namespace engine::render {

class GlesRenderer : public platform::Renderer {
 public:
  // Null with a one-line reason in `error`: a shader that did not compile (with its log), a
  // missing font file (with its path).
  static std::unique_ptr<GlesRenderer> Create(const std::string& dataDir, std::string* error);
  ~GlesRenderer() override;

  void Render(const platform::SceneManager& scenes, const platform::Screen& screen) override;

  struct FrameStats {
    int drawCalls = 0;  // every draw call of the frame: world, sky, world text and UI
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int uiDrawCalls = 0;
  };
  int lastDrawCalls() const;
  const FrameStats& lastFrame() const;
  // How many mesh uploads happened since creation (a mesh drawn again is not uploaded again).
  int meshUploads() const;

 private:
  GlesRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
