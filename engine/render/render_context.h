#pragma once
// What the GL backend's passes share: the programs (each compiled the first time a frame needs
// it), the caches of meshes and textures, the font, the quad batches and the frame's counters.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"
#include "engine/render/font_atlas.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/quad_batch.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"

namespace engine::render {

struct MeshProgram {
  GLuint id = 0;
  bool failed = false;
  ProgramBuild build;  // handed to the driver, not yet asked for
  int pointLights = 0;
  GLint model, normalMatrix, viewProjection, color, emission, texture, ambient, moonDirection,
      moonColor, pointPosition, pointColor, cameraPosition, fogColor, fogDensity, tint, uvTransform;
};

struct RenderContext {
  static constexpr int kLightVariants = int(std::size(shaders::kPointLightVariants));

  std::unique_ptr<FontAtlas> font;
  GLuint fontTexture = 0;
  MeshProgram meshPrograms[2 * kLightVariants];
  MeshProgram countProgram;  // overdraw counting
  GLuint skyProgram = 0, blitProgram = 0;
  bool skyFailed = false, blitFailed = false;
  struct {
    GLint inverseViewProjection, cameraPosition, top, horizon, tint;
  } sky{};
  GLint blitTexture = -1;
  GLuint emptyVao = 0;  // the sky's and the blit's: their corners come from the vertex id
  QuadBatch::Programs quads;
  std::unique_ptr<MeshCache> meshes;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<QuadBatch> worldText, ui;
  FrameStats stats;
  bool countOverdraw = false;
  // The driver compiles in the background (KHR_parallel_shader_compile, in the browser): every
  // variant is handed over when the context is made, and a frame waits only for one it needs
  // that is not done and has no stand-in.
  bool parallelCompile = false;
  ProgramBuild skyBuild, blitBuild;
  void StartPrograms();

  // The lit program for a surface, compiled on first use; null when it does not compile
  // (the reason went to the log once).
  const MeshProgram* Mesh(bool textured, int lights);
  const MeshProgram* Count();
  bool Sky();
  bool Blit();
  // Compile failures after start-up (a variant first needed mid-game); written once each.
  std::string lateError;

 private:
  // Each hands its program to the driver, unless it already has it.
  void StartMesh(int variant);
  void StartSky();
  void StartBlit();
  bool FinishMesh(int variant);
};

glm::mat4 ToGlm(const draw::Mat4& m);
inline glm::vec3 ToGlm(platform::Vec3 v) {
  return {v.x, v.y, v.z};
}

// A pass: one stage of the frame, drawing lists into a target. In debug builds the GL error
// state is checked after each, and a failure names the pass.
class Pass {
 public:
  virtual ~Pass() = default;
  virtual const char* name() const = 0;
  virtual void Run(const draw::FrameLists& lists, const RenderTarget& target,
                   RenderContext& gpu) = 0;
};

// The world: opaque meshes front to back, the sky where nothing stands, blended meshes back to
// front, text standing in the world.
class WorldPass : public Pass {
 public:
  const char* name() const override { return "3D"; }
  void Run(const draw::FrameLists& lists, const RenderTarget& target, RenderContext& gpu) override;

 private:
  void DrawList(const std::vector<draw::MeshDraw>& list, const draw::FrameLists& lists,
                RenderContext& gpu);
  void DrawWorldText(const draw::FrameLists& lists, RenderContext& gpu);
};

// A picture of another target stretched over this one (the 3D pass at a lower scale).
class CompositePass : public Pass {
 public:
  const char* name() const override { return "composite"; }
  void SetSource(const RenderTarget* source) { source_ = source; }
  void Run(const draw::FrameLists& lists, const RenderTarget& target, RenderContext& gpu) override;

 private:
  const RenderTarget* source_ = nullptr;
};

// The UI of every canvas, in order, at the screen's full resolution.
class UiPass : public Pass {
 public:
  const char* name() const override { return "UI"; }
  void Run(const draw::FrameLists& lists, const RenderTarget& target, RenderContext& gpu) override;

 private:
  void AddText(const draw::UiDraw& text, RenderContext& gpu);
};

}  // namespace engine::render
